#include "timing/slider_positions.h"

#include <gtest/gtest.h>

namespace runora {
namespace {

TEST(SliderPositions, fields_only_for_interlaced_frames_of_an_interlaced_rate) {
  struct Case {
    std::int32_t fps;
    bool interlaced_flag;
    bool writer_flag;  // rate_is_interlaced(fps)
    bool fields;
  };
  const Case cases[] = {
      {25, true, true, true},     // PAL camera: two fields a frame
      {30, true, true, true},
      {50, true, false, false},   // written interlaced by older heats: still whole frames
      {50, false, false, false},
      {40, false, false, false},  // written progressive: every frame reachable
      {25, false, true, false},   // frames that hold no fields are never split
      {0, true, true, true},      // rate never measured: as before
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rate_is_interlaced(c.fps), c.writer_flag) << c.fps;
    EXPECT_EQ(slider_counts_fields(c.fps, c.interlaced_flag), c.fields) << c.fps << " " << c.interlaced_flag;
  }
  // What the writer writes, the review reads back the way it was meant.
  for (std::int32_t fps = 0; fps <= 120; ++fps)
    EXPECT_EQ(slider_counts_fields(fps, rate_is_interlaced(fps)), rate_is_interlaced(fps)) << fps;
}

TEST(SliderPositions, a_position_names_one_frame_and_field) {
  EXPECT_EQ(slider_positions(20, true), 40);
  EXPECT_EQ(slider_positions(20, false), 20);
  EXPECT_EQ(slider_positions(0, true), 0);
  struct Case {
    std::int32_t position;
    bool fields;
    std::int32_t frame;
    bool second;
  };
  const Case cases[] = {{1, true, 1, false}, {2, true, 1, true}, {3, true, 2, false}, {40, true, 20, true},
                        {1, false, 1, false}, {2, false, 2, false}, {50, false, 50, false}};
  for (const Case& c : cases) {
    const SliderPicture p = picture_at_position(c.position, c.fields);
    EXPECT_EQ(p.frame, c.frame) << c.position;
    EXPECT_EQ(p.second_field, c.second) << c.position;
  }
}

}  // namespace
}  // namespace runora
