/*
 * Checks interpolate_crossing, which finds when a nose crossed a goal line between two marked
 * frames. At each mark's own height, it measures how far the nose lies from the line, then places
 * the crossing in time in proportion to those two distances. A refusal carries a problem text and
 * no time, and stored_ms gives the result in whole milliseconds, or 0 when refused.
 */
#include "timing/interpolated_crossing.h"

#include <gtest/gtest.h>

namespace runora {
namespace {

// Upright line at x = 300 from y = 100 to y = 1000.
constexpr GoalLine kUpright{{300, 100}, {300, 1000}};
// Leans 100 pixels to the right over 900 rows: at y = 550 it is at x = 350.
constexpr GoalLine kSlanted{{300, 100}, {400, 1000}};

TEST(InterpolatedCrossing, table_of_crossings) {
  struct Case {
    const char* what;
    NoseMark before;
    NoseMark after;
    GoalLine line;
    double time_ms;
  };
  // Slanted, different heights: the line is at x 350 at y 550 and at x 360 at y 640, so the nose
  // is 10 px before and 40 px past; 10 of 50 px of the 20 ms gives 1004. A mark below the line's
  // lower end still gives 1005, as if the line went on.
  const Case cases[] = {
      {"upright line, a quarter of the way", {1000, 290, 500}, {1020, 330, 500}, kUpright, 1005},
      {"upright line, half way", {1000, 280, 500}, {1020, 320, 500}, kUpright, 1010},
      {"dogs running right to left", {1000, 330, 500}, {1020, 290, 500}, kUpright, 1015},
      {"slanted line, measured at each mark's height", {1000, 340, 550}, {1020, 380, 550}, kSlanted, 1005},
      {"slanted line, marks at different heights", {1000, 340, 550}, {1020, 400, 640}, kSlanted, 1004},
      {"line given bottom end first", {1000, 340, 550}, {1020, 380, 550}, GoalLine{{400, 1000}, {300, 100}}, 1005},
      {"nose beyond the line's ends", {1000, 290, 1090}, {1020, 330, 1090}, kUpright, 1005},
      {"nose exactly on the line in the frame at the line", {1000, 250, 500}, {1020, 300, 500}, kUpright, 1020},
      {"nose exactly on the line in the frame before", {1000, 300, 500}, {1020, 340, 500}, kUpright, 1000},
      {"fields 20 ms apart, fractional marks", {29'860, 299.5, 500}, {29'880, 300.5, 500}, kUpright, 29'870},
      {"two frames apart", {1000, 260, 500}, {1040, 340, 500}, kUpright, 1020},
  };
  for (const Case& c : cases) {
    const InterpolatedCrossing got = interpolate_crossing(c.before, c.after, c.line);
    ASSERT_TRUE(got.time_ms.has_value()) << c.what << ": " << got.problem;
    EXPECT_NEAR(*got.time_ms, c.time_ms, 1e-9) << c.what;
    EXPECT_TRUE(got.problem.empty()) << c.what;
  }
}

TEST(InterpolatedCrossing, refusals_say_why) {
  struct Case {
    const char* what;
    NoseMark before;
    NoseMark after;
    GoalLine line;
    const char* problem_part;
  };
  // Equal or reversed frame times share one refusal text; a line with no height and marks on one
  // side each have their own.
  const Case cases[] = {
      {"frames out of order", {1020, 290, 500}, {1000, 330, 500}, kUpright, "picture before the line"},
      {"the same frame twice", {1000, 290, 500}, {1000, 330, 500}, kUpright, "picture before the line"},
      {"level line", {1000, 290, 500}, {1020, 330, 500}, GoalLine{{100, 500}, {500, 500}}, "level"},
      {"both before the line", {1000, 280, 500}, {1020, 290, 500}, kUpright, "same side"},
      {"both past the line", {1000, 310, 500}, {1020, 330, 500}, kUpright, "same side"},
  };
  for (const Case& c : cases) {
    const InterpolatedCrossing got = interpolate_crossing(c.before, c.after, c.line);
    EXPECT_FALSE(got.time_ms.has_value()) << c.what;
    EXPECT_NE(got.problem.find(c.problem_part), std::string::npos) << c.what << ": " << got.problem;
    // A refused crossing stores 0.
    EXPECT_EQ(got.stored_ms(), 0) << c.what;
  }
}

TEST(InterpolatedCrossing, stored_in_whole_milliseconds) {
  // Marks 20 ms apart at height 500 against x = 300: from 253 to 353 the line lies 47 of 100 px
  // in, which gives 1009.4 ms.
  const auto stored = [](double before_x, double after_x) {
    return interpolate_crossing({1000, before_x, 500}, {1020, after_x, 500}, kUpright).stored_ms();
  };
  EXPECT_EQ(stored(290, 310), 1010);  // 1010.0
  EXPECT_EQ(stored(253, 353), 1009);  // 1009.4
  // 1000.5 exactly: halves away from zero.
  EXPECT_EQ(interpolate_crossing({1000, 299, 500}, {1001, 301, 500}, kUpright).stored_ms(), 1001);
  EXPECT_EQ(stored(295, 315), 1005);  // 1005.0
}

}  // namespace
}  // namespace runora
