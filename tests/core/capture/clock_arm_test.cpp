#include "capture/clock_arm.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace runora {
namespace {

TEST(ClockArm, turns_clockwise_from_the_top_once_per_second) {
  const struct {
    std::int32_t hundredths;
    std::int32_t x, y;  // expected end of the arm in a 100 x 100 box, within a pixel or two
    const char* where;
  } cases[] = {{0, 50, 0, "up"}, {25, 100, 51, "right"}, {50, 48, 100, "down"}, {75, 0, 47, "left"},
               {99, 50, 0, "up again"}};
  for (const auto& c : cases) {
    const ArmLine line = arm_line(clock_arm_angle(c.hundredths), 100, 100);
    EXPECT_EQ(line.centre_x, 50);
    EXPECT_EQ(line.centre_y, 50);
    EXPECT_LE(std::abs(line.end_x - c.x), 2) << c.where;
    EXPECT_LE(std::abs(line.end_y - c.y), 2) << c.where;
  }
  // An odd box: the centre is truncated, the arm reaches half the width and half the height.
  const ArmLine odd = arm_line(clock_arm_angle(0), 41, 31);
  EXPECT_EQ(odd.centre_x, 20);
  EXPECT_EQ(odd.centre_y, 15);
  EXPECT_EQ(odd.end_y, 0);
}

TEST(ClockArm, pen_width_is_an_eighth_of_the_box_width_between_1_and_4) {
  const struct {
    std::int32_t width;
    std::int16_t pen;
  } cases[] = {{100, 4}, {32, 4}, {24, 3}, {20, 2}, {12, 2}, {8, 1}, {4, 1}, {2, 1}};
  for (const auto& c : cases) EXPECT_EQ(arm_line(0.0, c.width, 50).pen_width, c.pen) << c.width;
}

TEST(ClockArm, hundredths_come_from_the_number_after_the_comma) {
  EXPECT_EQ(hundredths_of_time_text(" 14:05:09,37"), 37);
  EXPECT_EQ(hundredths_of_time_text(" 05:09,00"), 0);  // before one o'clock there is no hour field
  EXPECT_EQ(hundredths_of_time_text(" 05:09,99"), 99);
  EXPECT_EQ(hundredths_of_time_text("-00:01,5x"), 5);
  EXPECT_EQ(hundredths_of_time_text("no time"), 0);
  EXPECT_EQ(hundredths_of_time_text(""), 0);
}

TEST(ClockArm, drawing_clears_the_box_and_draws_the_arm) {
  cDIBSection picture;
  ASSERT_TRUE(picture.Create(40, 40));
  picture.Fill_with_RGB(0x0000FF);  // red leftovers of an earlier drawing
  const Bgr blue{255, 0, 0};
  const Bgr white{255, 255, 255};
  Draw_Running_Arm(picture, 0, blue, white);
  EXPECT_EQ(picture.pixel(20, 10), blue);  // on the arm, pointing up
  EXPECT_EQ(picture.pixel(20, 30), white); // below the centre: background
  EXPECT_EQ(picture.pixel(2, 2), white);
  Draw_Running_Arm(picture, 25, blue, white);
  EXPECT_EQ(picture.pixel(30, 20), blue);  // now pointing right
  EXPECT_EQ(picture.pixel(20, 10), white);

  cDIBSection empty;
  Draw_Running_Arm(empty, 10, blue, white);  // nothing to draw on: nothing happens
  EXPECT_TRUE(empty.empty());
}

}  // namespace
}  // namespace runora
