#pragma once
// All capture sources of the machine in the order "video:1" to "video:10" names them: every real
// device first (in the order their providers were added), the track simulator last.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "capture/capture_source_provider.h"

namespace runora {

class CaptureSourceRegistry {
 public:
  struct Entry {
    CaptureSourceProvider* provider = nullptr;
    std::size_t index = 0;  // place in the provider's own list
    CaptureSourceInfo info;
  };

  void add_provider(std::unique_ptr<CaptureSourceProvider> provider);
  // At most CaptureComponent::kMaxSources entries. A provider that cannot be searched is left out
  // (and named in problems()), so one broken driver does not hide the other sources.
  std::vector<Entry> list_sources();
  // Texts of the providers that failed during the last list_sources().
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  std::vector<std::unique_ptr<CaptureSourceProvider>> providers_;
  std::vector<std::string> problems_;
};

// The program's sources: the track simulator's camera, after whatever device providers are added.
CaptureSourceRegistry& capture_source_registry();

}  // namespace runora
