/*
 * Checks the millisecond clock. mill_diff and mill_add work on 32-bit counts that wrap.
 * timeGetTime and local_mill_of_day read the real clock unless a TestClock is installed.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <limits>

namespace runora {
namespace {

TEST(Clock, differences_are_defined_across_the_wrap) {
  struct Case {
    std::int32_t later, earlier, diff;
  };
  constexpr auto max = std::numeric_limits<std::int32_t>::max();
  constexpr auto min = std::numeric_limits<std::int32_t>::min();
  const Case cases[] = {
      {1000, 400, 600},
      {400, 1000, -600},
      {min + 9, max - 10, 20},     // the signed wrap
      {5, -5, 10},                 // the unsigned wrap (0xFFFFFFFB to 5)
      {min, max, 1},
  };
  // Each difference must round-trip through mill_add; from max to min is 1 because the count
  // wraps.
  for (const auto& c : cases) {
    EXPECT_EQ(mill_diff(c.later, c.earlier), c.diff) << c.later << " - " << c.earlier;
    EXPECT_EQ(mill_add(c.earlier, c.diff), c.later);
  }
}

TEST(Clock, real_clock_is_monotonic_and_local_time_is_within_a_day) {
  const std::int32_t a = timeGetTime();
  const std::int32_t b = timeGetTime();
  EXPECT_GE(mill_diff(b, a), 0);
  const std::int32_t local = local_mill_of_day();
  EXPECT_GE(local, 0);
  // 86,400,000 is the number of milliseconds in a day.
  EXPECT_LT(local, 86'400'000);
}

TEST(Clock, test_clock_replaces_both_readings) {
  // INT32_MAX shows that the test clock's count is passed through unchanged at the wrap edge.
  TestClock clock{std::numeric_limits<std::int32_t>::max(), 123};
  install_test_clock(&clock);
  EXPECT_EQ(timeGetTime(), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(local_mill_of_day(), 123);
  // Uninstalling the test clock lets later tests read the real clock again.
  install_test_clock(nullptr);
}

}  // namespace
}  // namespace runora
