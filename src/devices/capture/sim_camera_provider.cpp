/*
 * Lists the track simulator as one capture source and opens a new simulated camera over the shared
 * track for index 0, throwing for any other index.
 */
#include "capture/sim_camera_provider.h"

#include "capture/sim_camera_device.h"
#include "infra/failure.h"

namespace runora {

std::vector<CaptureSourceInfo> SimCameraProvider::list_sources() { return {{kFriendlyName, kDescription}}; }

std::unique_ptr<CaptureDevice> SimCameraProvider::open_device(std::size_t index) {
  if (index != 0) throw Failure(failure_number::out_of_range, "The track simulator has one camera");
  return std::make_unique<SimCameraDevice>(track_);
}

}  // namespace runora
