#include "capture/image_ops.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "picture_fixtures.h"

namespace runora {
namespace {

using testing_pictures::coordinate_picture;
using testing_pictures::striped_picture;

bool same_pixels(const cDIBSection& a, const cDIBSection& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (std::int32_t y = 0; y < a.Height(); ++y)
    if (std::memcmp(a.row_from_top(y), b.row_from_top(y), static_cast<std::size_t>(a.Width()) * 3) != 0)
      return false;
  return true;
}

TEST(ImageOps, rotate_turns_a_quarter_each_way_and_back) {
  const cDIBSection source = coordinate_picture(35, 39);
  cDIBSection turned, back;
  ASSERT_TRUE(turned.Create(39, 35));
  ASSERT_TRUE(back.Create(35, 39));

  ASSERT_TRUE(Rotate90(source, turned, kRotateClockwise));
  // Clockwise: the source's bottom-left corner becomes the top-left one, its top-left the top-right.
  EXPECT_EQ(turned.pixel(0, 0), source.pixel(0, 38));
  EXPECT_EQ(turned.pixel(38, 0), source.pixel(0, 0));
  EXPECT_EQ(turned.pixel(38, 34), source.pixel(34, 0));
  for (std::int32_t y = 0; y < 39; ++y)
    for (std::int32_t x = 0; x < 35; ++x) ASSERT_EQ(turned.pixel(38 - y, x), source.pixel(x, y));

  ASSERT_TRUE(Rotate90(turned, back, kRotateAnticlockwise));
  EXPECT_TRUE(same_pixels(source, back));
}

TEST(ImageOps, rotate_refuses_a_destination_of_another_shape) {
  const cDIBSection source = coordinate_picture(35, 39);
  cDIBSection wrong;
  ASSERT_TRUE(wrong.Create(35, 39));  // same byte size would not do either: it is not turned
  wrong.Fill_with_RGB(0x010203);
  EXPECT_FALSE(Rotate90(source, wrong));
  EXPECT_EQ(wrong.pixel(0, 0), (Bgr{1, 2, 3}));  // untouched
  cDIBSection square = coordinate_picture(8, 8);
  EXPECT_FALSE(Rotate90(square, square));
  cDIBSection empty;
  EXPECT_FALSE(Rotate90(source, empty));
  cDIBSection turned;
  ASSERT_TRUE(turned.Create(39, 35));
  EXPECT_FALSE(Rotate90(source, turned, 7));
}

// Shown row y of a picture with even height 10: memory row 9 − y. Field 2 keeps memory rows 1, 3, ...,
// that is shown rows 8, 6, 4, 2, 0; field 1 keeps shown rows 9, 7, 5, 3, 1.
TEST(ImageOps, deinterlace_keeps_the_field_and_interpolates_the_other_lines) {
  // Odd shown rows dark (a comb), even rows a ramp: the kept field of field 2 is the ramp.
  const auto level = [](std::int32_t y) { return y % 2 == 0 ? 10 * y + 20 : 250; };
  const cDIBSection source = striped_picture(7, 10, level);
  cDIBSection out;
  ASSERT_TRUE(out.Create(7, 10));

  ASSERT_TRUE(deinterlaceFrame2(source, out, 2));
  // Kept rows 0, 2, ..., 8 unchanged; rows 1..7 the mean of their neighbours; row 9 (bottom, no
  // kept row below it) a copy of row 8.
  const std::uint8_t expected2[10] = {20, 30, 40, 50, 60, 70, 80, 90, 100, 100};
  for (std::int32_t y = 0; y < 10; ++y)
    for (std::int32_t x = 0; x < 7; ++x) ASSERT_EQ(out.pixel(x, y).green, expected2[y]) << "row " << y;

  ASSERT_TRUE(deinterlaceFrame2(source, out, 1));
  // Field 1 is the flat 250 rows: every row is 250, no comb left.
  for (std::int32_t y = 0; y < 10; ++y) ASSERT_EQ(out.pixel(3, y), (Bgr{250, 250, 250})) << "row " << y;
}

TEST(ImageOps, deinterlace_at_odd_height_rounds_means_and_copies_the_top_edge) {
  // Height 5: field 1 keeps memory rows 0, 2, 4 = shown rows 4, 2, 0; field 2 keeps shown rows 3, 1,
  // so shown row 0 (the top) has one kept neighbour and row 4 (the bottom) too.
  const std::uint8_t rows[5] = {1, 100, 2, 201, 9};
  const cDIBSection source = striped_picture(3, 5, [&](std::int32_t y) { return rows[y]; });
  cDIBSection out;
  ASSERT_TRUE(out.Create(3, 5));
  ASSERT_TRUE(deinterlaceFrame2(source, out, 2));
  const std::uint8_t expected[5] = {100, 100, 151, 201, 201};  // (100 + 201 + 1) / 2 = 151
  for (std::int32_t y = 0; y < 5; ++y) EXPECT_EQ(out.pixel(1, y).red, expected[y]) << "row " << y;

  ASSERT_TRUE(deinterlaceFrame2(source, out, 1));
  const std::uint8_t expected1[5] = {1, 2, 2, 6, 9};  // (1+2+1)/2 = 2, (2+9+1)/2 = 6
  for (std::int32_t y = 0; y < 5; ++y) EXPECT_EQ(out.pixel(1, y).red, expected1[y]) << "row " << y;
}

TEST(ImageOps, deinterlace_in_place_equals_deinterlace_into_another_picture) {
  const cDIBSection source = coordinate_picture(35, 39);
  cDIBSection apart, in_place = coordinate_picture(35, 39);
  ASSERT_TRUE(apart.Create(35, 39));
  ASSERT_TRUE(deinterlaceFrame2(source, apart, 1));
  ASSERT_TRUE(deinterlaceFrame2(in_place, in_place, 1));
  EXPECT_TRUE(same_pixels(apart, in_place));
}

TEST(ImageOps, deinterlace_refuses_other_sizes_and_fields) {
  const cDIBSection source = coordinate_picture(8, 6);
  cDIBSection other;
  ASSERT_TRUE(other.Create(8, 5));
  EXPECT_FALSE(deinterlaceFrame2(source, other, 1));
  ASSERT_TRUE(other.Create(8, 6));
  EXPECT_FALSE(deinterlaceFrame2(source, other, 0));
  EXPECT_FALSE(deinterlaceFrame2(source, other, 3));
  // One row: both fields give the row back.
  const cDIBSection line = coordinate_picture(4, 1);
  cDIBSection out;
  ASSERT_TRUE(out.Create(4, 1));
  for (const std::int16_t field : {std::int16_t{1}, std::int16_t{2}}) {
    ASSERT_TRUE(deinterlaceFrame2(line, out, field));
    EXPECT_TRUE(same_pixels(line, out));
  }
}

TEST(ImageOps, blend_weights_first_and_third_by_percentage) {
  const auto flat = [](std::uint8_t v) { return striped_picture(5, 3, [v](std::int32_t) { return v; }); };
  const cDIBSection first = flat(0);
  const cDIBSection third = flat(200);
  cDIBSection second = flat(77);
  struct Case {
    std::int16_t factor;
    std::uint8_t value;
  };
  for (const Case c : {Case{0, 0}, Case{100, 200}, Case{25, 50}, Case{33, 66}, Case{-5, 0}, Case{300, 200}}) {
    ASSERT_TRUE(ABlend(first, second, third, c.factor));
    EXPECT_EQ(second.pixel(4, 2), (Bgr{c.value, c.value, c.value})) << c.factor;
  }
  // Rounding: 1 and 2 at 50 % give 1.5, rounded up to 2.
  const cDIBSection one = flat(1), two = flat(2);
  ASSERT_TRUE(ABlend(one, second, two, 50));
  EXPECT_EQ(second.pixel(0, 0).blue, 2);
  cDIBSection small;
  ASSERT_TRUE(small.Create(5, 2));
  EXPECT_FALSE(ABlend(first, small, third, 50));
}

TEST(ImageOps, version_text_fits_its_64_bytes) {
  const std::string version = BlendVersion();
  EXPECT_FALSE(version.empty());
  EXPECT_LT(version.size(), 64u);
}

}  // namespace
}  // namespace runora
