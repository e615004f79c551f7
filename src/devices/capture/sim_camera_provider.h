#pragma once
// The track simulator as a family of one capture source, listed after every real device.
#include "capture/capture_source_provider.h"
#include "sim/track_simulator.h"

namespace runora {

class SimCameraProvider final : public CaptureSourceProvider {
 public:
  static constexpr const char* kFriendlyName = "Runora Track Simulator";
  static constexpr const char* kDescription = "Simulated finish-line camera";

  explicit SimCameraProvider(TrackSimulator& track) : track_(track) {}

  CaptureSourceRank rank() const override { return CaptureSourceRank::simulator; }
  std::vector<CaptureSourceInfo> list_sources() override;
  std::unique_ptr<CaptureDevice> open_device(std::size_t index) override;

 private:
  TrackSimulator& track_;
};

}  // namespace runora
