#include "capture/sim_camera_device.h"

#include <QObject>
#include <QTimer>

#include "infra/failure.h"
#include "platform/clock.h"
#include "sim/sim_format.h"

namespace runora {

SimCameraDevice::SimCameraDevice(TrackSimulator& track) : track_(track), context_(std::make_unique<QObject>()) {
  timer_ = new QTimer(context_.get());
  timer_->setTimerType(Qt::PreciseTimer);
  QObject::connect(timer_, &QTimer::timeout, context_.get(), [this] { deliver_frame(); });
}

SimCameraDevice::~SimCameraDevice() = default;

std::vector<VideoFormat> SimCameraDevice::formats() const {
  std::vector<VideoFormat> list;
  for (const SimFormat& f : sim_camera_formats()) {
    list.push_back({f.width, f.height, 10'000'000 / f.fps, f.interlaced, "BGR24"});
  }
  return list;
}

void SimCameraDevice::set_format(std::size_t index) {
  if (index >= sim_camera_formats().size()) {
    throw Failure(failure_number::out_of_range, "The simulated camera has no format " + std::to_string(index));
  }
  format_index_ = index;
}

int SimCameraDevice::frame_interval_ms() const {
  const SimFormat& f = sim_camera_formats()[format_index_];
  int interval = f.frame_ms();
  // A cap below the format's rate drops frames: every second one for 25 of 50 fps.
  if (frame_rate_limit_ > 0 && frame_rate_limit_ < f.fps) {
    const int skip = (f.fps + frame_rate_limit_ - 1) / frame_rate_limit_;
    interval *= skip;
  }
  return interval;
}

void SimCameraDevice::start(FrameHandler on_frame) {
  on_frame_ = std::move(on_frame);
  // The track draws in the camera's format, and nose positions are given in its pixels.
  track_.set_format(sim_camera_formats()[format_index_]);
  running_ = true;
  timer_->start(frame_interval_ms());
}

void SimCameraDevice::stop() {
  running_ = false;
  timer_->stop();
}

void SimCameraDevice::deliver_frame() {
  if (!running_) return;
  const std::int32_t now = timeGetTime();
  track_.update(now);
  track_.render_scene_at(mill_add(now, -track_.pipe_delay_ms()), frame_);
  // Copy the handler: it may stop this device while it runs.
  const FrameHandler handler = on_frame_;
  if (handler) handler(FrameView{frame_.data(), frame_.width(), frame_.height(), frame_.stride()});
}

}  // namespace runora
