#pragma once
// The machine's V4L2 capture devices as a family of capture sources: every video node that can
// capture and stream, in the order of its number, named by its card and described by driver and bus.
#include <memory>
#include <string>

#include "capture/capture_source_provider.h"
#include "capture/v4l2_io.h"

namespace runora {

class V4l2Provider final : public CaptureSourceProvider {
 public:
  explicit V4l2Provider(std::shared_ptr<V4l2Io> io) : io_(std::move(io)) {}

  CaptureSourceRank rank() const override { return CaptureSourceRank::device; }
  std::vector<CaptureSourceInfo> list_sources() override;
  // Opens the node found at that place by the last list_sources(); throws Failure when it is gone
  // or is no longer a capture device.
  std::unique_ptr<CaptureDevice> open_device(std::size_t index) override;

 private:
  std::shared_ptr<V4l2Io> io_;
  std::vector<std::string> listed_paths_;
};

}  // namespace runora
