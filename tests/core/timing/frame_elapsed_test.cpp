/*
 * Checks the arithmetic that turns a frame's capture stamp into a heat time: frame_elapsed_mill,
 * the rounding of goal compensation text, and box_click_time.
 */
#include "timing/frame_elapsed.h"

#include <gtest/gtest.h>

#include <limits>

namespace runora {
namespace {

TEST(FrameElapsed, timestamp_minus_start_plus_two_plus_field_minus_compensation) {
  struct Case {
    std::int32_t capture, start;
    bool second_field;
    std::int32_t compensation, elapsed;
  };
  constexpr auto max = std::numeric_limits<std::int32_t>::max();
  constexpr auto min = std::numeric_limits<std::int32_t>::min();
  // Worked example: 10,000 − 5,000 + 2 − 200 = 4,802, and a second field adds 20 ms. The
  // subtraction wraps in 32 bits: (min + 100) − (max − 100) is 201, and adding 2 gives 203.
  const Case cases[] = {
      {10'000, 5'000, false, 200, 4'802},
      {10'000, 5'000, true, 200, 4'822},
      {10'000, 5'000, false, 0, 5'002},
      {5'000, 10'000, false, 200, -5'198},  // a frame before the start
      {min + 100, max - 100, false, 0, 203},  // the timer wrapped during the heat
      {-2'100'000'000, -2'100'030'000, true, -40, 30'062},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(frame_elapsed_mill(c.capture, c.start, c.second_field, c.compensation), c.elapsed)
        << c.capture << " - " << c.start;
  }
}

TEST(FrameElapsed, goal_compensation_text_is_rounded_to_whole_milliseconds) {
  // Halves round to even (12.5 to 12, 13.5 to 14), text that is no number gives 0, and a value
  // beyond int32 is clamped to its maximum.
  const std::pair<const char*, std::int32_t> cases[] = {
      {"200", 200}, {"0000", 0},       {"12.5", 12}, {"13.5", 14},
      {"-40", -40}, {"abc", 0},        {"", 0},      {"99999999999", std::numeric_limits<std::int32_t>::max()},
  };
  for (const auto& [text, mill] : cases) EXPECT_EQ(goal_compensation_mill(text), mill) << text;
}

TEST(FrameElapsed, add_hundredth_adds_exactly_ten_milliseconds) {
  // With the flag cleared, the click time passes through unchanged.
  EXPECT_EQ(box_click_time(29'870, true), 29'880);
  EXPECT_EQ(box_click_time(29'870, false), 29'870);
}

}  // namespace
}  // namespace runora
