/*
 * Implements a capture component that opens sources by name through a CaptureSourceRegistry and
 * passes format, frame-rate and crop settings on to the open CaptureDevice. The cap and crop size
 * are stored, so a newly opened device receives them too. Frames go to deliver() and stops by the
 * source itself go to stopped_by_source(). Bad names or format indexes set the last-error text,
 * while running or asking for source info with no open device throws Failure.
 */
#include "capture/device_capture_component.h"

#include "infra/failure.h"

#define RUNORA_STR2(x) #x
#define RUNORA_STR(x) RUNORA_STR2(x)

namespace runora {

DeviceCaptureComponent::DeviceCaptureComponent(CaptureSourceRegistry& registry) : registry_(registry) {}

DeviceCaptureComponent::~DeviceCaptureComponent() {
  // Stopping here ends frame delivery to deliver() before this object's members are destroyed.
  if (device_) device_->stop();
}

bool DeviceCaptureComponent::open_source(std::string_view name) {
  const std::optional<int> number = capture_source_number(name);
  if (!number) {
    set_last_error(std::string(name) + " does not name a video source");
    return false;
  }
  // The list is read anew on each open, so the number refers to the sources present now. A number
  // n selects entries[n - 1], so with three sources 3 is the last and 4 fails.
  std::vector<CaptureSourceRegistry::Entry> entries = registry_.list_sources();
  if (static_cast<std::size_t>(*number) > entries.size()) {
    set_last_error("No video source " + std::string(name));
    return false;
  }
  CaptureSourceRegistry::Entry& entry = entries[static_cast<std::size_t>(*number - 1)];
  // The new device is opened before the old one is touched, so a failed or throwing open leaves
  // the current source in place.
  std::unique_ptr<CaptureDevice> opened = entry.provider->open_device(entry.index);
  if (!opened) throw Failure(failure_number::io_error, "Video source " + std::string(name) + " could not be opened");
  if (device_) device_->stop();
  // The old device may be the one whose frame is being handled right now (a sink that switches
  // sources): keep it alive until the next switch instead of destroying it under its own feet.
  retired_ = std::move(device_);
  device_ = std::move(opened);
  // The stored settings are applied again because they belong to the component, not to the device.
  device_->limit_frame_rate(frame_rate_limit_);
  device_->crop_frames_to(crop_width_, crop_height_);
  // The handler captures this, and it lives in a device that this component owns.
  device_->set_stop_handler([this](const std::string& reason) { stopped_by_source(reason); });
  info_ = std::move(entry.info);
  forget_intervals();
  set_last_error({});
  return true;
}

CaptureSourceInfo DeviceCaptureComponent::source_info() const {
  if (!device_) throw Failure(failure_number::invalid_argument, "No video source is open");
  return info_;
}

std::vector<VideoFormat> DeviceCaptureComponent::formats() const {
  if (!device_) return {};
  return device_->formats();
}

void DeviceCaptureComponent::set_format(int index) {
  if (!device_) {
    set_last_error("No video source is open");
    return;
  }
  const std::size_t count = device_->formats().size();
  // With 3 formats, index 3 or -1 is rejected and the current format stays.
  if (index < 0 || static_cast<std::size_t>(index) >= count) {
    set_last_error("Format " + std::to_string(index) + " not available; keeping format " +
                   std::to_string(device_->format_index()));
    return;
  }
  device_->set_format(static_cast<std::size_t>(index));
  set_last_error({});
}

std::optional<VideoFormat> DeviceCaptureComponent::format_in_use() const {
  if (!device_) return std::nullopt;
  const std::vector<VideoFormat> all = device_->formats();
  // An out-of-range index from the device yields no format rather than a read past the list.
  if (device_->format_index() >= all.size()) return std::nullopt;
  return all[device_->format_index()];
}

void DeviceCaptureComponent::limit_frame_rate(int max_fps) {
  // A negative cap is treated as 0, which means no cap.
  frame_rate_limit_ = max_fps < 0 ? 0 : max_fps;
  if (device_) device_->limit_frame_rate(frame_rate_limit_);
}

void DeviceCaptureComponent::crop_frames_to(std::int32_t width, std::int32_t height) {
  // Either side at 0 or below means whole frames; for example, 640 by 0 is stored as 0 by 0.
  const bool whole = width <= 0 || height <= 0;
  crop_width_ = whole ? 0 : width;
  crop_height_ = whole ? 0 : height;
  if (device_) device_->crop_frames_to(crop_width_, crop_height_);
}

CaptureCounters DeviceCaptureComponent::counters() const { return device_ ? device_->counters() : CaptureCounters{}; }

void DeviceCaptureComponent::run() {
  if (!device_) throw Failure(failure_number::invalid_argument, "No video source is open");
  set_last_error({});
  // Frames go to deliver(), and start() may throw Failure when the device cannot deliver.
  device_->start([this](const FrameView& frame) { deliver(frame); });
}

void DeviceCaptureComponent::stop() {
  if (device_) device_->stop();
}

bool DeviceCaptureComponent::running() const { return device_ && device_->running(); }

std::string DeviceCaptureComponent::build_number() const {
  return "Runora capture " RUNORA_STR(RUNORA_VERSION_MAJOR) "." RUNORA_STR(RUNORA_VERSION_MINOR) "." RUNORA_STR(
      RUNORA_VERSION_PATCH);
}

}  // namespace runora
