#pragma once
// One V4L2 capture device, opened: its modes as formats, and while it runs, memory-mapped
// streaming on a capture thread of its own. That thread waits for the driver, takes each frame with
// the driver's time stamp and its arrival time, converts only the crop window into bottom-up BGR24
// and hands the finished picture to the user-interface thread through a small queue (FrameHandoff);
// the window's thread never waits for the device. Damaged buffers are skipped, counted and given
// back to the driver; a device that is unplugged or falls silent stops capture with the reason in
// words, after the frames it delivered before have been handed over.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "capture/capture_device.h"
#include "capture/capture_thread.h"
#include "capture/frame_handoff.h"
#include "capture/frame_rate_limiter.h"
#include "capture/v4l2_frame_converter.h"
#include "capture/v4l2_io.h"
#include "capture/v4l2_modes.h"

namespace runora {

class V4l2Device final : public CaptureDevice {
 public:
  static constexpr std::uint32_t kBufferCount = 4;
  static constexpr std::uint32_t kMaxBufferCount = 32;
  // A driver buffer or frame larger than this is not believed.
  static constexpr std::size_t kMaxFrameBytes = std::size_t{256} << 20;
  // A device silent for ten frame times, but at least this long, is given up.
  static constexpr int kMinStallMs = 1000;
  // Devices take a while to deliver their first frame after streaming is switched on.
  static constexpr int kFirstFrameGraceMs = 3000;

  // Takes over the open descriptor `fd` of the device at `path`, named `name` in messages.
  V4l2Device(std::shared_ptr<V4l2Io> io, int fd, std::string path, std::string name, std::vector<V4l2Mode> modes);
  ~V4l2Device() override;

  std::vector<VideoFormat> formats() const override;
  std::size_t format_index() const override { return format_index_; }
  void set_format(std::size_t index) override;
  void limit_frame_rate(int max_fps) override { frame_rate_limit_ = max_fps < 0 ? 0 : max_fps; }
  void crop_frames_to(std::int32_t width, std::int32_t height) override;
  CaptureCounters counters() const override;
  void start(FrameHandler on_frame) override;
  void stop() override;
  bool running() const override { return running_; }

  const std::vector<V4l2Mode>& modes() const { return modes_; }
  // Milliseconds without a usable frame after which capture is given up: ten frame times of the
  // chosen mode, at least kMinStallMs and at most ten seconds.
  int stall_timeout_ms() const;
  // Tests shorten the wait for a silent device; takes effect at the next start.
  void set_silence_limits(int min_stall_ms, int first_frame_grace_ms);

  // Buffers the driver flagged as damaged, or with an impossible fill, since the last start.
  std::uint64_t damaged_buffers() const { return damaged_buffers_.load(std::memory_order_relaxed); }
  // Frames that could not be converted (short, corrupt) since the last start.
  std::uint64_t unconvertible_frames() const { return unconvertible_frames_.load(std::memory_order_relaxed); }
  // Finished frames dropped since the last start because the user-interface thread fell behind.
  std::uint64_t dropped_frames() const { return handoff_.dropped(); }
  // Frames the queue to the user-interface thread holds at most in this run.
  std::size_t queue_capacity() const { return queue_capacity_; }
  // Whether a capture thread exists (it is joined by stop and by the loss of the device).
  bool capture_thread_running() const { return thread_.joinable(); }
  // Hands the frames waiting for the user-interface thread now (benchmarks that do not run the
  // event loop).
  void deliver_waiting_frames() { handoff_.deliver_waiting(); }

 private:
  struct MappedBuffer {
    void* start = nullptr;
    std::size_t length = 0;
  };
  struct Taken {
    bool alive = false;  // a usable frame came, passed on or thinned out by the rate cap
    bool any = false;    // any buffer came
    std::optional<std::string> lost;
  };

  void set_up_streaming();
  void stop_streaming();
  std::string failed_call_text(const char* what, int error) const;
  std::string where() const { return name_ + " (" + path_ + ")"; }
  // UI thread: the capture thread found the device gone or failing.
  void on_device_lost(const std::string& reason);

  // Capture thread.
  void capture_loop();
  Taken take_ready_frames();
  void skip(std::atomic<std::uint64_t>& counter, std::string reason);
  std::string silence_reason(long long silent_ms) const;

  std::shared_ptr<V4l2Io> io_;
  int fd_;
  std::string path_;
  std::string name_;
  std::vector<V4l2Mode> modes_;
  std::size_t format_index_ = 0;
  int frame_rate_limit_ = 0;
  std::int32_t crop_width_ = 0;
  std::int32_t crop_height_ = 0;
  int min_stall_ms_ = kMinStallMs;
  int first_frame_grace_ms_ = kFirstFrameGraceMs;

  // Set on the user-interface thread while no capture thread runs; read by the capture thread.
  bool running_ = false;
  FrameHandler on_frame_;
  std::vector<MappedBuffer> buffers_;
  v4l2_pix_format active_{};
  int run_stall_ms_ = 0;
  int run_grace_ms_ = 0;
  std::size_t queue_capacity_ = 0;

  // The capture thread's own.
  FrameRateLimiter limiter_;
  V4l2FrameConverter converter_;

  std::atomic<std::uint64_t> damaged_buffers_{0};
  std::atomic<std::uint64_t> unconvertible_frames_{0};
  mutable std::mutex skip_mutex_;
  std::string last_skip_reason_;

  FrameHandoff handoff_;
  CaptureThread thread_;  // after the handoff: joined before the handoff goes
};

}  // namespace runora
