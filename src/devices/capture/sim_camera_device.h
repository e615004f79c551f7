#pragma once
// The track simulator's camera: a frame timer at the format's rate (or the rate cap) renders the
// scene as it was one video-pipe delay ago and hands it over on the user-interface thread.
#include <cstddef>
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
  void start(FrameHandler on_frame) override;
  void stop() override;
  bool running() const override { return running_; }

  // Milliseconds between delivered frames: the format's frame time, or longer under a rate cap.
  int frame_interval_ms() const;
  // The timer's work: renders and delivers one frame now. Tests that step a test clock call it
  // themselves; it does nothing while stopped.
  void deliver_frame();

 private:
  TrackSimulator& track_;
  std::size_t format_index_ = 0;
  int frame_rate_limit_ = 0;
  bool running_ = false;
  FrameHandler on_frame_;
  SimFrame frame_;
  std::unique_ptr<QObject> context_;  // owns the timer
  QTimer* timer_ = nullptr;
};

}  // namespace runora
