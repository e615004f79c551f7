// Rules of the goal and split lines: stored texts, the selection boxes, dragging inside the picture.
#include <gtest/gtest.h>

#include "review/goal_line_rules.h"
#include "infra/failure.h"

namespace runora {
namespace {

TEST(GoalLineRules, stored_text_round_trips_and_short_texts_mean_no_line) {
  const auto line = parse_goal_line("100,50,100,900");
  ASSERT_TRUE(line.has_value());
  EXPECT_EQ(line->p1, (LinePoint{100, 50}));
  EXPECT_EQ(line->p2, (LinePoint{100, 900}));
  EXPECT_EQ(goal_line_text(*line), "100,50,100,900");
  EXPECT_FALSE(parse_goal_line("N/A").has_value());
  EXPECT_FALSE(parse_goal_line("1,2,34").has_value());  // 6 characters
  EXPECT_EQ(parse_goal_line(" 1, 2, 3, 4")->p2, (LinePoint{3, 4}));
  // A line break in an element text is a blank before a number as after it.
  EXPECT_EQ(parse_goal_line("1,2,\n3,4\n")->p2, (LinePoint{3, 4}));
}

TEST(GoalLineRules, malformed_stored_line_is_a_failure_not_a_guess) {
  for (const char* text : {"100,50,100", "100,50,100,900,7", "a00,50,100,900", "100,50,,900", "99999,1,2,3"})
    EXPECT_THROW(parse_goal_line(text), Failure) << text;
}

TEST(GoalLineRules, selection_box_reaches_6_left_and_above_12_right_and_below) {
  const GoalLine line{{200, 88}, {200, 792}};
  struct Case {
    int x, y, expected;
  } cases[] = {
      {200, 88, 1},  {210, 88, 1},  {190, 88, 0},  {194, 88, 0},  {195, 88, 1}, {211, 88, 1},
      {212, 88, 0},  {200, 99, 1},  {200, 100, 0}, {200, 83, 1},  {200, 82, 0}, {200, 792, 2},
      {205, 800, 2}, {200, 400, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(goal_selection_point(line, c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST(GoalLineRules, dragged_end_follows_the_pointer_and_stays_inside_the_picture) {
  const LinePoint saved{100, 50};
  // Grabbed 4 pixels off-centre: the end moves by the pointer's travel, it does not jump.
  EXPECT_EQ(dragged_end(saved, 104, 52, 124, 62, 400, 300), (LinePoint{120, 60}));
  EXPECT_FALSE(dragged_end(saved, 100, 50, 0, 50, 400, 300).has_value());    // x = 0 is the border
  EXPECT_FALSE(dragged_end(saved, 100, 50, 400, 50, 400, 300).has_value());  // x = width
  EXPECT_FALSE(dragged_end(saved, 100, 50, 100, 300, 400, 300).has_value());
  EXPECT_EQ(dragged_end(saved, 100, 50, 399, 299, 400, 300), (LinePoint{399, 299}));
}

TEST(GoalLineRules, reset_line_is_vertical_in_the_middle_and_displacement_shifts_sideways) {
  EXPECT_EQ(reset_goal_line(404, 884), (GoalLine{{202, 88}, {202, 796}}));
  EXPECT_EQ(displaced_line(GoalLine{{200, 88}, {210, 792}}, -3), (GoalLine{{197, 88}, {207, 792}}));
}

}  // namespace
}  // namespace runora
