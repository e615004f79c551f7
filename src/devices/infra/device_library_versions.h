#pragma once
// The versions of the device libraries for the About window: libv4l2 (as this program was built
// against it; the library reports none at run time) and libgpiod (as loaded).
#include <vector>

#include "infra/about_text.h"

namespace runora {

std::vector<LibraryVersion> device_library_versions();

}  // namespace runora
