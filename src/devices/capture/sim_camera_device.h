#pragma once
// The track simulator's camera. Its frames are taken on a fixed timeline from the start on, one
// every frame time of the format (or of the rate cap), and each is stamped with the moment it was
// taken, as a camera's driver stamps its buffers; the picture shows the scene one video-pipe delay
// earlier. A frame timer on the user-interface thread hands over every frame that is due; after a
// stall of the window's thread the frames taken meanwhile all come at once, each with its own
// stamp, and the oldest are dropped (and counted) beyond the queue a real capture thread keeps.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "capture/capture_device.h"
#include "sim/sim_frame.h"
#include "sim/track_simulator.h"

class QObject;
class QTimer;

namespace runora {

class SimCameraDevice final : public CaptureDevice {
 public:
  explicit SimCameraDevice(TrackSimulator& track);
  ~SimCameraDevice() override;

  std::vector<VideoFormat> formats() const override;
  std::size_t format_index() const override { return format_index_; }
  void set_format(std::size_t index) override;
  void limit_frame_rate(int max_fps) override { frame_rate_limit_ = max_fps; }
  CaptureCounters counters() const override;
  void start(FrameHandler on_frame) override;
  void stop() override;
  bool running() const override { return running_; }

  // Milliseconds between delivered frames: the format's frame time, or longer under a rate cap.
  int frame_interval_ms() const;
  // The timer's work: hands over every frame taken since the last call (at most queue_capacity(),
  // the oldest beyond it dropped). Tests that step a test clock call it themselves; it does nothing
  // while stopped or while a frame of this camera is being handled.
  void deliver_frame();
  // Frames that may wait for the window's thread, as a capture thread's queue holds them.
  std::size_t queue_capacity() const { return queue_capacity_; }
  std::uint64_t dropped_frames() const { return dropped_; }

 private:
  // Timer value at which frame `number` (0 is the first after the start) is taken.
  std::int32_t taken_mill(std::int64_t number) const;

  TrackSimulator& track_;
  std::size_t format_index_ = 0;
  int frame_rate_limit_ = 0;
  bool running_ = false;
  bool delivering_ = false;
  FrameHandler on_frame_;
  SimFrame frame_;
  std::int32_t start_mill_ = 0;
  std::int64_t interval_us_ = 0;
  std::int64_t next_frame_ = 0;
  std::uint64_t run_number_ = 0;
  std::size_t queue_capacity_ = 0;
  std::uint64_t dropped_ = 0;
  std::unique_ptr<QObject> context_;  // owns the timer
  QTimer* timer_ = nullptr;
};

}  // namespace runora
