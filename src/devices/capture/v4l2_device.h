#pragma once
// One V4L2 capture device, opened: its modes as formats, memory-mapped streaming in the chosen
// mode, every frame turned into bottom-up BGR24 and handed over on the user-interface thread (the
// event loop watches the device's descriptor). Damaged buffers are skipped and given back to the
// driver; a device that is unplugged or falls silent stops capture with the reason in words.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "capture/capture_device.h"
#include "capture/frame_rate_limiter.h"
#include "capture/v4l2_io.h"
#include "capture/v4l2_modes.h"

class QObject;
class QSocketNotifier;
class QTimer;

namespace runora {

class V4l2Device final : public CaptureDevice {
 public:
  static constexpr std::uint32_t kBufferCount = 4;
  static constexpr std::uint32_t kMaxBufferCount = 32;
  // A driver buffer or frame larger than this is not believed.
  static constexpr std::size_t kMaxFrameBytes = std::size_t{256} << 20;
  // How often the event loop checks that frames still arrive.
  static constexpr int kWatchdogMs = 250;
  // Devices take a while to deliver their first frame after streaming is switched on.
  static constexpr int kFirstFrameGraceMs = 3000;

  // Takes over the open descriptor `fd` of the device at `path`, named `name` in messages.
  V4l2Device(std::shared_ptr<V4l2Io> io, int fd, std::string path, std::string name, std::vector<V4l2Mode> modes);
  ~V4l2Device() override;

  std::vector<VideoFormat> formats() const override;
  std::size_t format_index() const override { return format_index_; }
  void set_format(std::size_t index) override;
  void limit_frame_rate(int max_fps) override { frame_rate_limit_ = max_fps < 0 ? 0 : max_fps; }
  void start(FrameHandler on_frame) override;
  void stop() override;
  bool running() const override { return running_; }

  const std::vector<V4l2Mode>& modes() const { return modes_; }
  // Milliseconds without a usable frame after which capture is given up: ten frame times of the
  // chosen mode, at least one second and at most ten.
  int stall_timeout_ms() const;

  // The event loop's work when the descriptor is readable: takes every frame the driver has ready.
  // Tests call it themselves.
  void read_frames();
  // The watchdog's work: stops capture when no usable frame came for too long. Tests call it under
  // a test clock.
  void check_delivery();

  // Buffers the driver flagged as damaged, or with an impossible fill, since the last start.
  std::uint64_t damaged_buffers() const { return damaged_buffers_; }
  // Frames the converter refused since the last start.
  std::uint64_t unconvertible_frames() const { return unconvertible_frames_; }

 private:
  struct MappedBuffer {
    void* start = nullptr;
    std::size_t length = 0;
  };

  void set_up_streaming();
  void stop_streaming();
  // Stops and tells the owner why; nothing of this object may be used after it.
  void give_up(const std::string& reason);
  std::string failed_call_text(const char* what, int error) const;
  bool frame_to_bgr(const MappedBuffer& buffer, std::uint32_t bytes_used);

  std::shared_ptr<V4l2Io> io_;
  int fd_;
  std::string path_;
  std::string name_;
  std::vector<V4l2Mode> modes_;
  std::size_t format_index_ = 0;
  int frame_rate_limit_ = 0;

  bool running_ = false;
  std::uint64_t run_number_ = 0;
  FrameHandler on_frame_;
  FrameRateLimiter limiter_;
  std::vector<MappedBuffer> buffers_;
  v4l2_pix_format active_{};
  std::int32_t stride_ = 0;
  std::vector<std::uint8_t> packed_;  // the converter's top-down rows
  std::vector<std::uint8_t> frame_;   // bottom-up rows, each padded to a multiple of 4 bytes
  std::int32_t started_mill_ = 0;
  std::int32_t last_frame_mill_ = 0;
  bool any_frame_ = false;
  std::uint64_t damaged_buffers_ = 0;
  std::uint64_t unconvertible_frames_ = 0;
  std::string last_conversion_error_;

  std::unique_ptr<QObject> context_;  // owns the notifier and the watchdog
  QSocketNotifier* notifier_ = nullptr;
  QTimer* watchdog_ = nullptr;
};

}  // namespace runora
