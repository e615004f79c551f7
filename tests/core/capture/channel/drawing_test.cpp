// Painting the working picture into a picture box and the running arm.
#include <utility>
#include <vector>

#include "channel_fixture.h"

namespace runora::test {
namespace {

// A picture box without a window: a picture as its surface, and counts of clears and repaints.
class PictureTarget final : public PictureBoxTarget {
 public:
  PictureTarget(int width, int height) { picture.Create(width, height); }
  cDIBSection& surface() override { return picture; }
  void Cls() override {
    picture.Fill_with_RGB(0xFFFFFF);
    ++clears;
  }
  void Refresh() override { ++repaints; }

  cDIBSection picture;
  int clears = 0;
  int repaints = 0;
};

constexpr std::uint32_t kRed = 0x0000FF;
constexpr Bgr kRedPixel{0, 0, 255};
constexpr Bgr kWhite{255, 255, 255};

TEST_F(ChannelTest, arm_turns_clockwise_from_the_top) {
  struct ArmCase {
    int frames;
    int x, y;  // a pixel on the arm, in a 41 x 41 box whose centre is (20, 20)
    int off_x, off_y;  // a pixel the arm does not cover
  };
  const ArmCase cases[] = {
      {0, 20, 3, 20, 37},     // step 0: up
      {25, 37, 20, 3, 20},    // right
      {50, 20, 37, 20, 3},    // down
      {75, 3, 20, 37, 20},    // left
      {100, 20, 3, 20, 37},   // up again
  };
  for (const ArmCase& c : cases) {
    cls_Capture_HDMI& channel = running_channel();
    frames(c.frames, 20);
    PictureTarget box(41, 41);
    channel.Draw_Running_Arm_2(box, kRed);
    EXPECT_EQ(box.clears, 1);
    EXPECT_EQ(box.repaints, 1);
    EXPECT_EQ(box.picture.pixel(c.x, c.y), kRedPixel) << "step " << c.frames;
    EXPECT_EQ(box.picture.pixel(c.off_x, c.off_y), kWhite) << "step " << c.frames;
  }
}

TEST_F(ChannelTest, arm_pen_is_at_most_four_pixels_wide) {
  cls_Capture_HDMI& channel = running_channel();
  frames(25, 20);  // pointing right, along row 100
  PictureTarget box(201, 201);
  channel.Draw_Running_Arm_2(box, kRed);
  int red_rows = 0;
  for (int y = 90; y <= 110; ++y) {
    if (box.picture.pixel(150, y) == kRedPixel) ++red_rows;
  }
  EXPECT_EQ(red_rows, 4) << "a pen of 4 pixels";
}

TEST_F(ChannelTest, arm_on_a_box_without_area_only_repaints) {
  cls_Capture_HDMI& channel = running_channel();
  PictureTarget box(0, 0);
  channel.Draw_Running_Arm_2(box, kRed);
  EXPECT_EQ(box.repaints, 1);
  EXPECT_TRUE(reports.empty());
}

TEST_F(ChannelTest, working_picture_is_painted_stretched_over_the_box) {
  source_format = format_of(1920, 1080, 50);
  cls_Capture_HDMI& channel = running_channel(600, 1080);
  frame_at(1000);
  PictureTarget box(300, 540);
  channel.Draw_Cropped_DIB(box);
  EXPECT_EQ(box.repaints, 1);
  // Halved: each box pixel shows the working picture's pixel under its centre.
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {299, 539}, {100, 200}, {17, 333}}) {
    EXPECT_EQ(box.picture.pixel(x, y), channel.Crop_DIB().pixel(2 * x + 1, 2 * y + 1)) << x << "," << y;
  }
}

}  // namespace
}  // namespace runora::test
