/*
 * Keeps capture source providers sorted by rank and merges their lists into one numbered list of
 * entries. Each entry points back to its provider and to its index in that provider's list.
 * list_sources() records the message of each failing provider and carries on with the rest.
 * capture_source_registry() builds the program's single registry on first use, with a V4L2
 * provider and the simulator's camera.
 */
#include "capture/capture_source_registry.h"

#include <algorithm>
#include <exception>

#include "capture/sim_camera_provider.h"
#include "capture/v4l2_io.h"
#include "capture/v4l2_provider.h"
#include "sim/shared_track_simulator.h"

namespace runora {

void CaptureSourceRegistry::add_provider(std::unique_ptr<CaptureSourceProvider> provider) {
  if (!provider) return;
  const CaptureSourceRank rank = provider->rank();
  // Keep providers ordered by rank, and in order of addition within a rank.
  const auto after = std::find_if(providers_.begin(), providers_.end(),
                                  [rank](const auto& p) { return p->rank() > rank; });
  providers_.insert(after, std::move(provider));
}

std::vector<CaptureSourceRegistry::Entry> CaptureSourceRegistry::list_sources() {
  std::vector<Entry> entries;
  // problems() reflects only the latest listing.
  problems_.clear();
  for (const auto& provider : providers_) {
    std::vector<CaptureSourceInfo> found;
    try {
      found = provider->list_sources();
    } catch (const std::exception& e) {
      problems_.push_back(e.what());
      continue;
    }
    for (std::size_t i = 0; i < found.size(); ++i) {
      // The cap applies to all providers together, so the listing stops even partway through one
      // provider.
      if (entries.size() >= static_cast<std::size_t>(CaptureComponent::kMaxSources)) return entries;
      entries.push_back({provider.get(), i, std::move(found[i])});
    }
  }
  return entries;
}

CaptureSourceRegistry& capture_source_registry() {
  // A function-local static is initialised once, on first call, and the language serialises that
  // initialisation.
  static CaptureSourceRegistry registry = [] {
    CaptureSourceRegistry r;
    r.add_provider(std::make_unique<V4l2Provider>(make_libv4l2_io()));
    r.add_provider(std::make_unique<SimCameraProvider>(shared_track_simulator()));
    return r;
  }();
  return registry;
}

}  // namespace runora
