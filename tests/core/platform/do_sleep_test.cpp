/*
 * Checks Do_Sleep twice: on an installed test clock with an event pump counting its calls, that
 * events run only when asked; then, on the real clock, that a wait lasts at least the time asked.
 */
#include "platform/do_sleep.h"

#include <gtest/gtest.h>

#include "platform/clock.h"

namespace runora {
namespace {

TEST(DoSleep, lets_events_run_only_when_asked) {
  int pumped = 0;
  set_event_pump([&] { ++pumped; });
  TestClock clock{0x7FFFFFF0, 0};  // crosses the wrap while waiting
  install_test_clock(&clock);
  Do_Sleep(100, false);
  EXPECT_EQ(pumped, 0);
  // mill_diff measures the wait across the wrap.
  EXPECT_GE(mill_diff(clock.mill, 0x7FFFFFF0), 100);
  Do_Sleep(30, true);
  EXPECT_GT(pumped, 0);
  // Removing the clock and the pump leaves later tests on the real clock with no pump.
  install_test_clock(nullptr);
  set_event_pump(nullptr);
}

TEST(DoSleep, real_wait_lasts_at_least_the_time_asked) {
  const std::int32_t start = timeGetTime();
  Do_Sleep(25, false);
  EXPECT_GE(mill_diff(timeGetTime(), start), 25);
}

}  // namespace
}  // namespace runora
