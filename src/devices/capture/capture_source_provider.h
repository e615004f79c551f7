#pragma once
// A family of capture sources (the cameras a driver finds, the track simulator): lists what it has
// now and opens one of them.
#include <cstddef>
#include <memory>
#include <vector>

#include "capture/capture_component.h"
#include "capture/capture_device.h"

namespace runora {

// Real devices are listed before the simulator.
enum class CaptureSourceRank { device = 0, simulator = 1 };

class CaptureSourceProvider {
 public:
  CaptureSourceProvider() = default;
  CaptureSourceProvider(const CaptureSourceProvider&) = delete;
  CaptureSourceProvider& operator=(const CaptureSourceProvider&) = delete;
  virtual ~CaptureSourceProvider() = default;

  virtual CaptureSourceRank rank() const = 0;
  // The sources present now; may throw Failure when the family cannot be searched.
  virtual std::vector<CaptureSourceInfo> list_sources() = 0;
  // Opens the source at that place of list_sources(); throws Failure when it cannot be opened.
  virtual std::unique_ptr<CaptureDevice> open_device(std::size_t index) = 0;
};

}  // namespace runora
