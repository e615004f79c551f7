/*
 * Estimates a capture frame rate from the median spacing between neighbouring time stamps.
 */
#include "timing/heat_window_rate.h"

#include <algorithm>
#include <cmath>

#include "platform/clock.h"

namespace runora {

std::int32_t frames_per_second_of_stamps(const std::vector<std::int32_t>& capture_mill) {
  std::vector<std::int32_t> spacings;
  for (std::size_t i = 1; i < capture_mill.size(); ++i) {
    const std::int32_t d = mill_diff(capture_mill[i], capture_mill[i - 1]);
    if (d > 0) spacings.push_back(d);
  }
  if (spacings.empty()) return 0;
  const auto middle = spacings.begin() + static_cast<std::ptrdiff_t>(spacings.size() / 2);
  // With an even count the upper middle is taken: spacings 20, 20, 40, 40 give 40 ms, so 25 fps.
  std::nth_element(spacings.begin(), middle, spacings.end());
  return static_cast<std::int32_t>(std::lround(1000.0 / *middle));
}

}  // namespace runora
