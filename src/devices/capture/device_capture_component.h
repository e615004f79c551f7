#pragma once
// The capture component over the machine's capture sources: "video:n" is the n-th source of the
// registry, and the opened device's frames go to the registered sink.
#include <memory>

#include "capture/capture_component.h"
#include "capture/capture_device.h"
#include "capture/capture_source_registry.h"

namespace runora {

class DeviceCaptureComponent final : public CaptureComponent {
 public:
  // The registry must outlive the component.
  explicit DeviceCaptureComponent(CaptureSourceRegistry& registry = capture_source_registry());
  ~DeviceCaptureComponent() override;

  bool open_source(std::string_view name) override;
  CaptureSourceInfo source_info() const override;
  std::vector<VideoFormat> formats() const override;
  void set_format(int index) override;
  std::optional<VideoFormat> format_in_use() const override;
  void limit_frame_rate(int max_fps) override;
  void crop_frames_to(std::int32_t width, std::int32_t height) override;
  CaptureCounters counters() const override;
  void run() override;
  void stop() override;
  bool running() const override;
  std::string build_number() const override;

  // The open device, nullptr while none is open. A recording made faster than real time steps the
  // simulator's camera through it (SimCameraDevice::deliver_frame under a test clock).
  CaptureDevice* device() const { return device_.get(); }

 private:
  CaptureSourceRegistry& registry_;
  std::unique_ptr<CaptureDevice> device_;
  std::unique_ptr<CaptureDevice> retired_;
  CaptureSourceInfo info_;
  int frame_rate_limit_ = 0;
  std::int32_t crop_width_ = 0;
  std::int32_t crop_height_ = 0;
};

}  // namespace runora
