/*
 * Checks frames_per_second_of_stamps, which takes the rate from the median spacing of frame time
 * stamps, so a single stall or stamps handed over in pairs do not move it.
 */
#include "timing/heat_window_rate.h"

#include <gtest/gtest.h>

#include <limits>

namespace runora {
namespace {

TEST(HeatWindowRate, median_spacing_of_the_time_stamps) {
  struct Case {
    const char* name;
    std::vector<std::int32_t> stamps;
    std::int32_t fps;
  };
  constexpr auto max = std::numeric_limits<std::int32_t>::max();
  // Stall: the spacings 20, 20, 360, 20, 20 have a median of 20 ms, so the rate is 50 fps. Across
  // the wrap, max − 10 to min + 9 is also 20 ms. Fewer than two distinct stamps give 0.
  const Case cases[] = {
      {"50 fps", {1000, 1020, 1040, 1060, 1080}, 50},
      {"25 fps", {1000, 1040, 1080, 1120}, 25},
      {"frames handed over in bursts", {1000, 1000, 1020, 1020, 1040, 1040, 1060}, 50},
      {"a stall of the source", {1000, 1020, 1040, 1400, 1420, 1440}, 50},
      {"the timer wrapped", {max - 30, max - 10, std::numeric_limits<std::int32_t>::min() + 9}, 50},
      {"one frame", {1000}, 0},
      {"no spacing at all", {1000, 1000, 1000}, 0},
      {"none", {}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(frames_per_second_of_stamps(c.stamps), c.fps) << c.name;
}

}  // namespace
}  // namespace runora
