/*
 * Checks cDIBSection, a 24-bit picture kept in blue, green, red byte order with rows stored
 * bottom-up and padded to a multiple of four bytes. The tests cover its sizes after Create, its
 * refusal of sizes that make no picture, filling, checked pixel access, and its two copy routines:
 * DIB_PaintPicture copies one to one with clipping, and DIB_DrawDib2 scales a source rectangle
 * over the whole target. Source pictures come from testing_pictures::coordinate_picture, whose
 * pixel (x, y) is Bgr{x, y, 7}, so every copied pixel shows where it came from.
 */
#include "capture/dib_section.h"

#include <gtest/gtest.h>

#include <cstring>

#include "infra/failure.h"
#include "picture_fixtures.h"

namespace runora {
namespace {

TEST(DibSection, stride_is_width_times_three_rounded_up_to_four) {
  struct Case {
    std::int32_t width, stride;
  };
  // Each stride is width times three rounded up to a multiple of four: width 35 gives 105 bytes,
  // padded to 108; width 4 gives 12 exactly; width 1279 gives 3837, padded to 3840, the same as
  // width 1280.
  for (const Case c : {Case{1, 4}, Case{2, 8}, Case{3, 12}, Case{4, 12}, Case{35, 108}, Case{1279, 3840},
                       Case{1280, 3840}}) {
    cDIBSection p;
    ASSERT_TRUE(p.Create(c.width, 39)) << c.width;
    EXPECT_EQ(p.BytesPerScanLine(), c.stride) << c.width;
    EXPECT_EQ(p.SizeImage(), c.stride * 39) << c.width;
    EXPECT_EQ(p.Width(), c.width);
    EXPECT_EQ(p.Height(), 39);
  }
}

// The picture starts at 10 x 10, so each refused Create also has to drop the old picture rather
// than keep it. The last pair is too large for a 32-bit byte count.
TEST(DibSection, refuses_sizes_that_make_no_picture_and_stays_empty) {
  cDIBSection p;
  ASSERT_TRUE(p.Create(10, 10));
  for (const auto& [w, h] : {std::pair{0, 10}, {10, 0}, {-1, 5}, {5, -1}, {cDIBSection::kMaxSide + 1, 1},
                             {1, cDIBSection::kMaxSide + 1}, {2147483647, 2147483647}}) {
    EXPECT_FALSE(p.Create(w, h)) << w << "x" << h;
    EXPECT_TRUE(p.empty());
    EXPECT_EQ(p.DIBSectionBitsPtr(), nullptr);
    EXPECT_EQ(p.Width(), 0);
    EXPECT_EQ(p.SizeImage(), 0);
  }
  // A negative width gives a stride of 0, not a negative one.
  EXPECT_EQ(cDIBSection::bytes_per_scan_line(-3), 0);
}

TEST(DibSection, create_again_gives_a_new_black_picture) {
  cDIBSection p;
  ASSERT_TRUE(p.Create(35, 39));
  p.Fill_with_RGB(0xFFFFFF);
  // Create on a picture that already exists replaces its bytes with zeros (black), even when the
  // size is the same.
  ASSERT_TRUE(p.Create(35, 39));
  for (std::int32_t i = 0; i < p.SizeImage(); ++i) ASSERT_EQ(p.DIBSectionBitsPtr()[i], 0) << i;
}

TEST(DibSection, fill_sets_every_pixel_in_blue_green_red_order_and_leaves_padding) {
  cDIBSection p;
  ASSERT_TRUE(p.Create(35, 39));  // 105 bytes of pixels, 3 of padding per row
  p.Fill_with_RGB(255);           // red in the lowest byte
  for (std::int32_t row = 0; row < 39; ++row) {
    const std::uint8_t* r = p.DIBSectionBitsPtr() + row * p.BytesPerScanLine();
    for (std::int32_t x = 0; x < 35; ++x) {
      ASSERT_EQ(r[x * 3], 0);
      ASSERT_EQ(r[x * 3 + 1], 0);
      ASSERT_EQ(r[x * 3 + 2], 255);
    }
    // Fill writes only the 105 pixel bytes of each row, so the three padding bytes stay zero.
    for (std::int32_t pad = 105; pad < 108; ++pad) ASSERT_EQ(r[pad], 0);
  }
  // 0x123456 puts 0x56 in the lowest byte, which is red. Red comes last in memory, so the pixel
  // reads blue 0x12, green 0x34, red 0x56.
  p.Fill_with_RGB(0x123456);
  EXPECT_EQ(p.pixel(34, 38), (Bgr{0x12, 0x34, 0x56}));
}

TEST(DibSection, rows_are_bottom_up_and_pixel_access_is_checked) {
  cDIBSection p;
  ASSERT_TRUE(p.Create(3, 2));
  // With height 2, shown row 0 is memory row 1. Pixel 1 therefore starts at byte 3 of that row,
  // which begins one stride into the buffer.
  p.set_pixel(1, 0, Bgr{1, 2, 3});  // top row shown = last row in memory
  const std::uint8_t* last_row = p.DIBSectionBitsPtr() + p.BytesPerScanLine();
  EXPECT_EQ(last_row[3], 1);
  EXPECT_EQ(last_row[4], 2);
  EXPECT_EQ(last_row[5], 3);
  EXPECT_EQ(p.row_from_top(1), p.DIBSectionBitsPtr());
  // An index outside 0..width-1 or 0..height-1 throws Failure instead of reading outside the
  // buffer.
  EXPECT_THROW(p.pixel(3, 0), Failure);
  EXPECT_THROW(p.pixel(0, -1), Failure);
  EXPECT_THROW(p.set_pixel(-1, 0, Bgr{}), Failure);
  EXPECT_THROW(p.row_from_top(2), Failure);
}

TEST(DibSection, paint_picture_at_own_size_copies_one_to_one_and_clips) {
  const cDIBSection source = testing_pictures::coordinate_picture(5, 4);
  cDIBSection target;
  ASSERT_TRUE(target.Create(6, 6));
  target.Fill_with_RGB(0xFFFFFF);
  // The 5 x 4 source is placed at left 2, top 3 in a 6 x 6 target, so only its top-left 4 x 3
  // pixels fit. The rest is clipped, and the call still returns true because part of the source
  // landed.
  ASSERT_TRUE(source.DIB_PaintPicture(target, 2, 3, -1, -1));
  for (std::int32_t y = 0; y < 6; ++y)
    for (std::int32_t x = 0; x < 6; ++x) {
      const Bgr expected = (x >= 2 && y >= 3) ? Bgr{static_cast<std::uint8_t>(x - 2),
                                                    static_cast<std::uint8_t>(y - 3), 7}
                                              : Bgr{255, 255, 255};
      ASSERT_EQ(target.pixel(x, y), expected) << x << "," << y;
    }
  // Entirely outside: nothing drawn.
  EXPECT_FALSE(source.DIB_PaintPicture(target, 6, 0));
  EXPECT_FALSE(source.DIB_PaintPicture(target, -5, 0));
}

TEST(DibSection, paint_picture_of_the_same_width_copies_the_rows_in_range) {
  const cDIBSection source = testing_pictures::coordinate_picture(5, 4);
  // Top -2 drops the first two source rows. Top 3 shows only source rows 0 to 2 in target rows 3
  // to 5, and the rows the source does not cover stay white.
  for (const std::int32_t top : {-2, 0, 3}) {
    cDIBSection target;
    ASSERT_TRUE(target.Create(5, 6));
    target.Fill_with_RGB(0xFFFFFF);
    ASSERT_TRUE(source.DIB_PaintPicture(target, 0, top));
    for (std::int32_t y = 0; y < 6; ++y)
      for (std::int32_t x = 0; x < 5; ++x) {
        const std::int32_t sy = y - top;
        const Bgr expected = sy >= 0 && sy < 4
                                 ? Bgr{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(sy), 7}
                                 : Bgr{255, 255, 255};
        ASSERT_EQ(target.pixel(x, y), expected) << "top " << top << " at " << x << "," << y;
      }
  }
}

TEST(DibSection, draw_dib2_scales_a_source_rectangle_over_the_whole_target) {
  const cDIBSection source = testing_pictures::coordinate_picture(8, 8);
  cDIBSection target;
  ASSERT_TRUE(target.Create(4, 6));
  // Rectangle left 2, top 1, 2 wide, 3 high, doubled: every target pixel shows its source pixel.
  ASSERT_TRUE(source.DIB_DrawDib2(target, 1, 2, 2, 3));
  // The arguments are top, left, width and height, as the expected pixels show. A 2 x 3 rectangle
  // spread over 4 x 6 doubles each pixel, so target (3, 5) shows source (2 + 1, 1 + 2) = (3, 3).
  for (std::int32_t y = 0; y < 6; ++y)
    for (std::int32_t x = 0; x < 4; ++x)
      ASSERT_EQ(target.pixel(x, y),
                (Bgr{static_cast<std::uint8_t>(2 + x / 2), static_cast<std::uint8_t>(1 + y / 2), 7}))
          << x << "," << y;
  // A zero-width rectangle and a rectangle wholly outside the 8 x 8 source are refused.
  EXPECT_FALSE(source.DIB_DrawDib2(target, 0, 0, 0, 5));
  EXPECT_FALSE(source.DIB_DrawDib2(target, 100, 100, 5, 5));
}

}  // namespace
}  // namespace runora
