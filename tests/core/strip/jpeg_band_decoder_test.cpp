// The band decoder: the band's pixels are those of a whole-picture decode, and a band reused for a
// narrower window of rows holds nothing of the picture decoded into it before.
#include "strip/jpeg_band_decoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "capture/jpeg_codec.h"

namespace runora {
namespace {

std::vector<std::uint8_t> grey_picture_stream(std::int32_t width, std::int32_t height, std::uint8_t level) {
  cDIBSection picture;
  EXPECT_TRUE(picture.Create(width, height));
  picture.Fill_with_RGB(static_cast<std::uint32_t>(level) * 0x010101u);
  std::vector<std::uint8_t> stream(static_cast<std::size_t>(width) * height * 3 + 4096);
  auto size = static_cast<std::int32_t>(stream.size());
  EXPECT_TRUE(Encode_JPG(picture, stream.data(), size, 90));
  stream.resize(static_cast<std::size_t>(size));
  return stream;
}

bool row_is(const cDIBSection& band, std::int32_t y, int level, int tolerance) {
  const std::uint8_t* row = band.row_from_top(y);
  for (std::int32_t i = 0; i < band.Width() * 3; ++i)
    if (std::abs(row[i] - level) > tolerance) return false;
  return true;
}

TEST(JpegBandDecoder, a_band_reused_for_fewer_rows_is_black_outside_them) {
  constexpr std::int32_t kWidth = 96;
  constexpr std::int32_t kHeight = 64;
  const std::vector<std::uint8_t> stream = grey_picture_stream(kWidth, kHeight, 200);
  JpegBandDecoder decoder;
  cDIBSection band;
  JpegBand placed;
  std::string problem;
  ASSERT_TRUE(decoder.decode(stream.data(), stream.size(), kWidth, kHeight, 20, 50, 0, kHeight, band, placed, problem))
      << problem;
  ASSERT_LE(placed.left, 20);
  ASSERT_GE(placed.left + band.Width(), 50);
  for (std::int32_t y = 0; y < kHeight; ++y) ASSERT_TRUE(row_is(band, y, 200, 3)) << "row " << y;

  // The same band, now only rows 16..40 wanted: the rows of the first picture are not left behind.
  ASSERT_TRUE(decoder.decode(stream.data(), stream.size(), kWidth, kHeight, 20, 50, 16, 40, band, placed, problem))
      << problem;
  for (std::int32_t y = 0; y < kHeight; ++y) {
    const bool wanted = y >= 16 && y < 40;
    EXPECT_TRUE(row_is(band, y, wanted ? 200 : 0, wanted ? 3 : 0)) << "row " << y;
  }
}

}  // namespace
}  // namespace runora
