/*
 * Lists libv4l2's version as fixed at build time and libgpiod's as the loaded library reports it.
 */
#include "infra/device_library_versions.h"

#include <gpiod.h>

namespace runora {

std::vector<LibraryVersion> device_library_versions() {
  std::vector<LibraryVersion> v;
  const char* v4l2 = RUNORA_LIBV4L2_VERSION;
  // An empty build-time string shows the placeholder instead.
  v.push_back({"libv4l2", *v4l2 != '\0' ? std::string(v4l2) : std::string("(version unknown)")});
  const char* gpiod = ::gpiod_version_string();
  v.push_back({"libgpiod", gpiod != nullptr ? std::string(gpiod) : std::string("(version unknown)")});
  return v;
}

}  // namespace runora
