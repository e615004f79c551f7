/*
 * Checks Encode_JPG and Decode_JPG, which turn a bottom-up cDIBSection into a JPEG stream in a
 * caller's buffer and back. TurboJPEG is used directly to read streams back and to build layouts
 * the program does not write. Decode failures are shown to the user through the installed
 * prompter, so the fixture puts in a ScriptedPrompter that records each message and its kind.
 * Encode failures instead throw Failure number 26001. JPEG is lossy, so decoded pixels are
 * compared against a tolerance rather than exactly.
 */
#include "capture/jpeg_codec.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "infra/failure.h"
#include "platform/scripted_prompter.h"
#include "picture_fixtures.h"

namespace runora {
namespace {

// Gentle ramps (at most 64 levels across the picture) that survive 4:2:0 JPEG well; the ramps
// run from the top-left, so a picture turned upside down shows.
cDIBSection gradient_picture(std::int32_t w, std::int32_t h) {
  // Blue rises across the picture and green down it, each by at most 64 levels. For example, w =
  // 35 and x = 34 give 64 + 2176 / 35 = 126, and red stays 128. Create's result is not checked
  // because every size passed here is valid.
  cDIBSection p;
  p.Create(w, h);
  for (std::int32_t y = 0; y < h; ++y)
    for (std::int32_t x = 0; x < w; ++x)
      p.set_pixel(x, y, Bgr{static_cast<std::uint8_t>(64 + x * 64 / w), static_cast<std::uint8_t>(64 + y * 64 / h),
                            static_cast<std::uint8_t>(128)});
  return p;
}

// This takes the largest per-channel difference over all of a's pixels. pixel throws Failure if b
// is smaller than a.
int largest_difference(const cDIBSection& a, const cDIBSection& b) {
  int worst = 0;
  for (std::int32_t y = 0; y < a.Height(); ++y)
    for (std::int32_t x = 0; x < a.Width(); ++x) {
      const Bgr p = a.pixel(x, y), q = b.pixel(x, y);
      worst = std::max({worst, std::abs(p.blue - q.blue), std::abs(p.green - q.green), std::abs(p.red - q.red)});
    }
  return worst;
}

// size goes in as the bytes offered and comes back as the bytes written, and the vector is then
// cut to that length.
std::vector<std::uint8_t> encode(const cDIBSection& p, int quality = 95) {
  std::vector<std::uint8_t> buffer(1'000'000);
  std::int32_t size = static_cast<std::int32_t>(buffer.size());
  EXPECT_TRUE(Encode_JPG(p, buffer.data(), size, quality));
  buffer.resize(static_cast<std::size_t>(size));
  return buffer;
}

// A stream made directly by the codec, for layouts the program itself never writes.
std::vector<std::uint8_t> encode_directly(const std::vector<std::uint8_t>& pixels, int w, int h, int pixel_format,
                                          int subsampling) {
  // A pitch of 0 lets TurboJPEG work out the row length from the width and pixel format. Flags 0
  // read the rows top-down. The output buffer is allocated by TurboJPEG and must be released with
  // tjFree, not delete.
  tjhandle handle = tjInitCompress();
  unsigned char* out = nullptr;
  unsigned long size = 0;
  const int rc = tjCompress2(handle, pixels.data(), w, 0, h, pixel_format, &out, &size, subsampling, 90, 0);
  EXPECT_EQ(rc, 0) << tjGetErrorStr2(handle);
  std::vector<std::uint8_t> stream(out, out + size);
  tjFree(out);
  tjDestroy(handle);
  return stream;
}

class JpegCodec : public ::testing::Test {
 protected:
  // TearDown removes the prompter again, so no test keeps a prompter that belongs to another.
  void SetUp() override { install_prompter(prompts); }
  void TearDown() override { install_prompter(nullptr); }
  std::shared_ptr<ScriptedPrompter> prompts = std::make_shared<ScriptedPrompter>();
};

TEST_F(JpegCodec, round_trip_at_odd_sizes_keeps_size_orientation_and_colours) {
  // 1 x 1 and 17 x 3 are smaller than a 16-pixel block or not a multiple of one, so edge blocks
  // are covered.
  for (const auto& [w, h] : {std::pair{35, 39}, {1, 1}, {17, 3}, {600, 1080}}) {
    const cDIBSection source = gradient_picture(w, h);
    const auto stream = encode(source);
    cDIBSection decoded;
    ASSERT_TRUE(Decode_JPG(decoded, stream.data(), static_cast<std::int32_t>(stream.size()))) << w << "x" << h;
    EXPECT_EQ(decoded.Width(), w);
    EXPECT_EQ(decoded.Height(), h);
    EXPECT_LE(largest_difference(source, decoded), 12) << w << "x" << h;
  }
  // A successful round trip shows the user no message.
  EXPECT_TRUE(prompts->shown.empty());
}

TEST_F(JpegCodec, stream_holds_the_picture_upright) {
  // Top half white, bottom half black: a decoder that ignores our row order sees the white on top.
  cDIBSection source;
  ASSERT_TRUE(source.Create(32, 32));
  for (std::int32_t y = 0; y < 16; ++y)
    for (std::int32_t x = 0; x < 32; ++x) source.set_pixel(x, y, Bgr{255, 255, 255});
  const auto stream = encode(source);
  // The stream is read top-down with TurboJPEG itself. The byte at (2 * 32 + 5) * 3 is the blue of
  // pixel 5 in row 2 from the top.
  tjhandle handle = tjInitDecompress();
  std::vector<std::uint8_t> top_down(32 * 32 * 3);
  ASSERT_EQ(tjDecompress2(handle, stream.data(), stream.size(), top_down.data(), 32, 0, 32, TJPF_BGR, 0), 0);
  tjDestroy(handle);
  EXPECT_GT(top_down[(2 * 32 + 5) * 3], 240);   // row 2 from the top: white
  EXPECT_LT(top_down[(29 * 32 + 5) * 3], 15);   // row 29: black
}

TEST_F(JpegCodec, grey_stream_decodes_to_equal_blue_green_red) {
  std::vector<std::uint8_t> grey(35 * 39);
  for (std::size_t i = 0; i < grey.size(); ++i) grey[i] = static_cast<std::uint8_t>(i % 35 * 7);
  // A single-channel grey stream: Decode_JPG must spread each grey value over blue, green and red,
  // here 7 times the column.
  const auto stream = encode_directly(grey, 35, 39, TJPF_GRAY, TJSAMP_GRAY);
  cDIBSection decoded;
  ASSERT_TRUE(Decode_JPG(decoded, stream.data(), static_cast<std::int32_t>(stream.size())));
  ASSERT_EQ(decoded.Width(), 35);
  ASSERT_EQ(decoded.Height(), 39);
  for (std::int32_t y = 0; y < 39; ++y)
    for (std::int32_t x = 0; x < 35; ++x) {
      const Bgr p = decoded.pixel(x, y);
      ASSERT_EQ(p.blue, p.green);
      ASSERT_EQ(p.green, p.red);
      ASSERT_NEAR(p.blue, x * 7, 12) << x << "," << y;
    }
}

// A black 400 x 880 picture holds 1,056,000 raw bytes yet compresses to under 20,000.
TEST_F(JpegCodec, black_picture_compresses_far_below_the_buffer) {
  cDIBSection black;
  ASSERT_TRUE(black.Create(400, 880));
  std::vector<std::uint8_t> buffer(100'000);
  std::int32_t size = 100'000;
  ASSERT_TRUE(Encode_JPG(black, buffer.data(), size, 80));
  EXPECT_GT(size, 0);
  EXPECT_LT(size, 20'000);
}

TEST_F(JpegCodec, encode_failures_raise_26001_and_keep_the_size) {
  const cDIBSection picture = testing_pictures::coordinate_picture(64, 64);
  const cDIBSection empty;
  std::vector<std::uint8_t> buffer(200, 0xAB);
  struct Case {
    const char* what;
    const cDIBSection* picture;
    std::int32_t size;
    std::int32_t quality;
  };
  for (const Case c : {Case{"buffer too small", &picture, 100, 80}, Case{"quality 0", &picture, 200, 0},
                       Case{"quality 101", &picture, 200, 101}, Case{"empty picture", &empty, 200, 80},
                       Case{"no room", &picture, 0, 80}}) {
    // size is copied for each case so the check after the call can see whether it changed.
    std::int32_t size = c.size;
    try {
      Encode_JPG(*c.picture, buffer.data(), size, c.quality);
      ADD_FAILURE() << c.what << ": no failure";
    } catch (const Failure& f) {
      EXPECT_EQ(f.number(), 26001) << c.what;
      // rfind at position 0 is true only when the description begins with the text.
      EXPECT_EQ(f.description().rfind("Failed to save to JPG ", 0), 0u) << c.what << ": " << f.description();
    }
    // A failed encode leaves the in/out size as it was.
    EXPECT_EQ(size, c.size) << c.what;
  }
  // Nothing was written past the bytes offered.
  for (std::size_t i = 100; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], 0xAB) << i;
}

TEST_F(JpegCodec, unreadable_streams_warn_and_leave_the_picture_alone) {
  const auto good = encode(gradient_picture(35, 39));
  std::vector<std::uint8_t> garbage(500);
  for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<std::uint8_t>(i * 37 + 11);
  // Only the first two bytes of a valid stream, so it starts correctly and then ends.
  const std::vector<std::uint8_t> header_only(good.begin(), good.begin() + 2);

  struct Case {
    const char* what;
    const std::uint8_t* data;
    std::int32_t length;
  };
  for (const Case c : {Case{"garbage", garbage.data(), 500}, Case{"start marker only", header_only.data(), 2},
                       Case{"no data", nullptr, 0}, Case{"negative length", good.data(), -5}}) {
    // Each case gets a fresh 7 x 5 picture. The checks then confirm that a failed decode keeps its
    // buffer, its width and pixel (3, 2) = {3, 2, 7}.
    cDIBSection picture = testing_pictures::coordinate_picture(7, 5);
    const std::uint8_t* before = picture.DIBSectionBitsPtr();
    prompts->shown.clear();
    EXPECT_FALSE(Decode_JPG(picture, c.data, c.length)) << c.what;
    EXPECT_TRUE(prompts->saw("Failed to read JPG")) << c.what;
    // The warning is shown with the Exclamation kind.
    EXPECT_EQ(prompts->kinds.back(), MessageKind::Exclamation);
    EXPECT_EQ(picture.DIBSectionBitsPtr(), before) << c.what;
    EXPECT_EQ(picture.Width(), 7);
    EXPECT_EQ(picture.pixel(3, 2), (Bgr{3, 2, 7})) << c.what;
  }
}

TEST_F(JpegCodec, truncated_stream_is_a_failure_not_a_picture) {
  const auto good = encode(gradient_picture(64, 64));
  cDIBSection picture;
  // Half of a valid stream must fail and warn rather than return a partly decoded picture.
  EXPECT_FALSE(Decode_JPG(picture, good.data(), static_cast<std::int32_t>(good.size() / 2)));
  EXPECT_TRUE(prompts->saw("Failed to read JPG"));
}

// Rewrites the frame size in a stream's start-of-frame marker, as a hostile file could.
std::vector<std::uint8_t> with_declared_size(std::vector<std::uint8_t> stream, std::uint16_t w, std::uint16_t h) {
  // After the 0xFF 0xC0 start-of-frame marker come two length bytes and one precision byte, then
  // height and width as big-endian 16-bit values at offsets 5 to 8. The loop bound keeps offset i
  // + 8 inside the stream.
  for (std::size_t i = 0; i + 8 < stream.size(); ++i)
    if (stream[i] == 0xFF && stream[i + 1] == 0xC0) {
      stream[i + 5] = static_cast<std::uint8_t>(h >> 8);
      stream[i + 6] = static_cast<std::uint8_t>(h & 0xFF);
      stream[i + 7] = static_cast<std::uint8_t>(w >> 8);
      stream[i + 8] = static_cast<std::uint8_t>(w & 0xFF);
      return stream;
    }
  ADD_FAILURE() << "no start-of-frame marker";
  return stream;
}

TEST_F(JpegCodec, stream_declaring_a_picture_beyond_the_cap_is_refused_before_allocating) {
  const auto good = encode(gradient_picture(16, 16));
  // A declared width or height of 8193, or both at 65535, must be refused, and the 7-wide picture
  // is left as it was.
  for (const auto& [w, h] : {std::pair<std::uint16_t, std::uint16_t>{8193, 16}, {16, 8193}, {65535, 65535}}) {
    const auto hostile = with_declared_size(good, w, h);
    cDIBSection picture = testing_pictures::coordinate_picture(7, 5);
    prompts->shown.clear();
    EXPECT_FALSE(Decode_JPG(picture, hostile.data(), static_cast<std::int32_t>(hostile.size()))) << w << "x" << h;
    EXPECT_TRUE(prompts->saw("Failed to read JPG"));
    EXPECT_EQ(picture.Width(), 7);
  }
}

TEST_F(JpegCodec, decoding_into_a_picture_of_the_stream_size_reuses_it) {
  const auto stream = encode(gradient_picture(35, 39));
  cDIBSection picture;
  ASSERT_TRUE(picture.Create(35, 39));
  const std::uint8_t* before = picture.DIBSectionBitsPtr();
  // With must_match_picture, a picture already at the stream's size is decoded into in place,
  // keeping its buffer address.
  ASSERT_TRUE(Decode_JPG(picture, stream.data(), static_cast<std::int32_t>(stream.size()),
                         JpegTargetSize::must_match_picture));
  EXPECT_EQ(picture.DIBSectionBitsPtr(), before);

  // A stream of another size is refused when the picture's size must hold.
  ASSERT_TRUE(picture.Create(36, 39));
  // The red fill shows that the refused decode left the pixels untouched.
  picture.Fill_with_RGB(0x0000FF);
  EXPECT_FALSE(Decode_JPG(picture, stream.data(), static_cast<std::int32_t>(stream.size()),
                          JpegTargetSize::must_match_picture));
  EXPECT_EQ(picture.Width(), 36);
  EXPECT_EQ(picture.pixel(0, 0), (Bgr{0, 0, 255}));
  // ... and taken, re-creating the picture, when it may change.
  EXPECT_TRUE(Decode_JPG(picture, stream.data(), static_cast<std::int32_t>(stream.size())));
  EXPECT_EQ(picture.Width(), 35);
}

}  // namespace
}  // namespace runora
