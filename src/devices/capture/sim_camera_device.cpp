#include "capture/sim_camera_device.h"

#include <QObject>
#include <QTimer>

#include "capture/frame_handoff.h"
#include "infra/failure.h"
#include "platform/clock.h"
#include "sim/sim_format.h"

namespace runora {
namespace {

// How many frames of the format pass for one under the cap: 2 for 25 of 50 fps.
int frames_per_delivery(const SimFormat& f, int limit) {
  if (limit <= 0 || limit >= f.fps) return 1;
  return (f.fps + limit - 1) / limit;
}

}  // namespace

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

CaptureCounters SimCameraDevice::counters() const {
  CaptureCounters c;
  c.dropped = dropped_;
  return c;
}

int SimCameraDevice::frame_interval_ms() const {
  const SimFormat& f = sim_camera_formats()[format_index_];
  return f.frame_ms() * frames_per_delivery(f, frame_rate_limit_);
}

std::int32_t SimCameraDevice::taken_mill(std::int64_t number) const {
  return mill_add(start_mill_, static_cast<std::int32_t>((number + 1) * interval_us_ / 1000));
}

void SimCameraDevice::start(FrameHandler on_frame) {
  on_frame_ = std::move(on_frame);
  const SimFormat& f = sim_camera_formats()[format_index_];
  // The track draws in the camera's format, and nose positions are given in its pixels.
  track_.set_format(f);
  interval_us_ = std::int64_t{1'000'000} * frames_per_delivery(f, frame_rate_limit_) / f.fps;
  start_mill_ = timeGetTime();
  ++run_number_;
  next_frame_ = 0;
  dropped_ = 0;
  const std::size_t frame_bytes = static_cast<std::size_t>((f.width * 3 + 3) & ~3) * static_cast<std::size_t>(f.height);
  queue_capacity_ = FrameHandoff::capacity_for(1e6 / static_cast<double>(interval_us_), frame_bytes);
  running_ = true;
  timer_->start(frame_interval_ms());
}

void SimCameraDevice::stop() {
  running_ = false;
  timer_->stop();
}

void SimCameraDevice::deliver_frame() {
  // A frame handler that lets window events run does not get the next frame inside its own call.
  if (!running_ || delivering_) return;
  const std::int32_t now = timeGetTime();
  const std::int64_t since_start = mill_diff(now, start_mill_);
  if (since_start < 0) return;
  // Frames n = 0, 1, ... taken by now: those with (n + 1) * interval, in whole ms, at most since_start.
  const std::int64_t taken_by_now = ((since_start + 1) * 1000 - 1) / interval_us_;
  std::int64_t due = taken_by_now - next_frame_;
  if (due <= 0) return;
  if (static_cast<std::size_t>(due) > queue_capacity_) {
    const auto lost = due - static_cast<std::int64_t>(queue_capacity_);
    dropped_ += static_cast<std::uint64_t>(lost);
    next_frame_ += lost;
    due -= lost;
  }
  track_.update(now);
  delivering_ = true;
  // Copy the handler: it may stop or restart this device while it runs.
  const FrameHandler handler = on_frame_;
  const std::uint64_t run = run_number_;
  for (std::int64_t i = 0; i < due && running_ && run_number_ == run; ++i) {
    const std::int32_t taken = taken_mill(next_frame_);
    ++next_frame_;
    track_.render_scene_at(mill_add(taken, -track_.pipe_delay_ms()), frame_);
    FrameView view(frame_.data(), frame_.width(), frame_.height(), frame_.stride());
    // The simulator's clock is the timer's: its stamps are monotonic device stamps.
    view.stamp.clock = DeviceStampClock::monotonic;
    view.stamp.device_mill = taken;
    view.stamp.start_of_exposure = true;
    view.stamp.arrival_mill = now;
    if (handler) handler(view);
  }
  delivering_ = false;
}

}  // namespace runora
