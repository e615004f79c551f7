// Only the crop window of a camera frame is converted: YUYV, UYVY and NV12 through libyuv and
// motion JPEG through TurboJPEG give exactly the window of the whole frame's conversion, bottom row
// first, at any window position (also where a chroma pair or row pair is split), and short, torn or
// wrongly sized frames are refused without touching the picture.
#include <gtest/gtest.h>

#include <libyuv/convert_argb.h>
#include <libyuv/convert_from_argb.h>
#include <turbojpeg.h>

#include <cstring>
#include <random>
#include <vector>

#include "capture/mjpeg_crop_decoder.h"
#include "capture/v4l2_frame_converter.h"
#include "capture/yuv_crop.h"

namespace runora {
namespace {

// Both dimensions are even so the 4:2:2 and 4:2:0 layouts divide evenly.
constexpr std::int32_t kWidth = 64;
constexpr std::int32_t kHeight = 48;

// Seeded Mersenne Twister, so each seed gives the same bytes on every run and failures reproduce.
std::vector<std::uint8_t> noise(std::size_t bytes, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> out(bytes);
  for (std::uint8_t& b : out) b = static_cast<std::uint8_t>(random());
  return out;
}

// NV12 holds 1.5 bytes per pixel and the packed 4:2:2 layouts hold 2, so 4608 or 6144 bytes for
// 64x48.
std::size_t frame_bytes(YuvLayout layout) {
  return layout == YuvLayout::nv12 ? std::size_t{kWidth} * kHeight * 3 / 2 : std::size_t{kWidth} * kHeight * 2;
}

// For NV12 this is the luma row stride, which the chroma plane shares; packed layouts carry two
// bytes per pixel.
std::int32_t frame_stride(YuvLayout layout) { return layout == YuvLayout::nv12 ? kWidth : kWidth * 2; }

// The whole frame converted by libyuv in one call, top-down packed BGR.
std::vector<std::uint8_t> whole_bgr(YuvLayout layout, const std::vector<std::uint8_t>& frame) {
  // The reference goes through libyuv's own ARGB stage. libyuv's RGB24 stores bytes in B, G, R
  // order, the same packed BGR the converters are expected to write.
  std::vector<std::uint8_t> argb(std::size_t{kWidth} * kHeight * 4);
  switch (layout) {
    case YuvLayout::yuyv:
      libyuv::YUY2ToARGB(frame.data(), kWidth * 2, argb.data(), kWidth * 4, kWidth, kHeight);
      break;
    case YuvLayout::uyvy:
      libyuv::UYVYToARGB(frame.data(), kWidth * 2, argb.data(), kWidth * 4, kWidth, kHeight);
      break;
    case YuvLayout::nv12:
      // The interleaved chroma plane starts right after the 64*48 luma bytes and uses the same
      // stride.
      libyuv::NV12ToARGB(frame.data(), kWidth, frame.data() + kWidth * kHeight, kWidth, argb.data(), kWidth * 4, kWidth,
                         kHeight);
      break;
  }
  std::vector<std::uint8_t> bgr(std::size_t{kWidth} * kHeight * 3);
  libyuv::ARGBToRGB24(argb.data(), kWidth * 4, bgr.data(), kWidth * 3, kWidth, kHeight);
  return bgr;
}

// Whether the bottom-up picture holds `window` of the top-down whole frame.
testing::AssertionResult holds_window(const std::vector<std::uint8_t>& whole, const PixelRect& window,
                                      const std::vector<std::uint8_t>& picture, std::int32_t stride) {
  // Window row y of the top-down reference must sit at picture row height-1-y. Only width*3 bytes
  // per row are compared, so stride padding is never checked; with height 20, window row 0 is
  // picture row 19.
  for (std::int32_t y = 0; y < window.height; ++y) {
    const std::uint8_t* expected = whole.data() + (static_cast<std::size_t>(window.top + y) * kWidth + window.left) * 3;
    const std::uint8_t* got = picture.data() + static_cast<std::size_t>(window.height - 1 - y) * stride;
    if (std::memcmp(expected, got, static_cast<std::size_t>(window.width) * 3) != 0) {
      return testing::AssertionFailure() << "window row " << y << " differs";
    }
  }
  return testing::AssertionSuccess();
}

TEST(YuvCropConverter, the_window_equals_the_same_window_of_the_whole_frame_converted) {
  // The corner windows cover both frame edges. The last one is 3x1 in the bottom-right corner: odd
  // width, odd left and a single row.
  const PixelRect windows[] = {
      {0, 0, kWidth, kHeight},  // the whole frame
      {20, 12, 24, 20},         // even corner
      {17, 17, 30, 14},         // odd left splits a chroma pair, odd top a chroma row pair
      {kWidth - 3, kHeight - 1, 3, 1},
  };
  for (const YuvLayout layout : {YuvLayout::yuyv, YuvLayout::uyvy, YuvLayout::nv12}) {
    const std::vector<std::uint8_t> frame = noise(frame_bytes(layout), 7);
    const std::vector<std::uint8_t> whole = whole_bgr(layout, frame);
    for (const PixelRect& w : windows) {
      // Rounds the row up to a multiple of 4 bytes, as bottom-up bitmaps need: width 30 gives 90,
      // rounded to 92.
      const std::int32_t stride = (w.width * 3 + 3) & ~3;
      // Filled with 0xEE so a row left unwritten cannot pass as converted.
      std::vector<std::uint8_t> picture(static_cast<std::size_t>(stride) * w.height, 0xEE);
      YuvCropConverter converter;
      // Fields are layout, data, size, width, height and stride.
      ASSERT_TRUE(converter.convert({layout, frame.data(), frame.size(), kWidth, kHeight, frame_stride(layout)}, w,
                                    picture.data(), stride));
      EXPECT_TRUE(holds_window(whole, w, picture, stride))
          << "layout " << static_cast<int>(layout) << ", window at " << w.left << "," << w.top;
    }
  }
}

TEST(YuvCropConverter, short_frames_and_windows_outside_the_frame_are_refused) {
  const std::vector<std::uint8_t> frame = noise(frame_bytes(YuvLayout::yuyv), 3);
  std::vector<std::uint8_t> picture(std::size_t{kWidth} * kHeight * 3, 0xEE);
  YuvCropConverter converter;
  // One byte short of a whole frame is enough to refuse it.
  const YuvFrame short_frame{YuvLayout::yuyv, frame.data(), frame.size() - 1, kWidth, kHeight, kWidth * 2};
  EXPECT_FALSE(converter.convert(short_frame, {0, 0, 8, 8}, picture.data(), 24));
  const YuvFrame whole{YuvLayout::yuyv, frame.data(), frame.size(), kWidth, kHeight, kWidth * 2};
  // Left 60 plus width 8 reaches column 68 of a 64-wide frame.
  EXPECT_FALSE(converter.convert(whole, {60, 0, 8, 8}, picture.data(), 24)) << "past the right edge";
  EXPECT_FALSE(converter.convert(whole, {0, -1, 8, 8}, picture.data(), 24));
  // A width of 63 leaves the last pixel without its chroma partner.
  const YuvFrame odd_width{YuvLayout::yuyv, frame.data(), frame.size(), kWidth - 1, kHeight, kWidth * 2};
  EXPECT_FALSE(converter.convert(odd_width, {0, 0, 8, 8}, picture.data(), 24)) << "4:2:2 has pixel pairs";
  // An 8-pixel BGR row needs 24 bytes, so stride 23 would overlap the rows.
  EXPECT_FALSE(converter.convert(whole, {0, 0, 8, 8}, picture.data(), 23)) << "picture rows that would overlap";
  // Checked after all refusals above, so none of them wrote the first byte.
  EXPECT_EQ(picture[0], 0xEE) << "a refused frame leaves the picture as it was";
  // Stride 32 cannot hold a 64-pixel luma row, so the size helper reports zero rather than a size.
  EXPECT_EQ(yuv_frame_bytes(YuvLayout::nv12, 64, 48, 32), 0u) << "a stride shorter than the row";
}

// Encodes packed BGR with 4:2:2 subsampling at quality 90; 4:2:2 matches what the decoder gets
// from cameras, and the odd window then splits chroma pairs.
std::vector<std::uint8_t> jpeg_of(const std::vector<std::uint8_t>& bgr, int width, int height) {
  tjhandle compressor = tjInitCompress();
  unsigned char* out = nullptr;
  unsigned long size = 0;
  tjCompress2(compressor, bgr.data(), width, width * 3, height, TJPF_BGR, &out, &size, TJSAMP_422, 90, 0);
  std::vector<std::uint8_t> jpeg(out, out + size);
  tjFree(out);
  tjDestroy(compressor);
  return jpeg;
}

TEST(MjpegCropDecoder, decodes_the_window_and_refuses_wrong_sizes_and_torn_frames) {
  const std::vector<std::uint8_t> jpeg = jpeg_of(noise(std::size_t{kWidth} * kHeight * 3, 5), kWidth, kHeight);
  std::vector<std::uint8_t> whole(std::size_t{kWidth} * kHeight * 3);
  tjhandle decompressor = tjInitDecompress();
  // The decoder's crop must match TurboJPEG's full decode of the same data, not the noise itself,
  // because JPEG is lossy.
  ASSERT_EQ(tjDecompress2(decompressor, jpeg.data(), jpeg.size(), whole.data(), kWidth, kWidth * 3, kHeight, TJPF_BGR, 0),
            0);
  tjDestroy(decompressor);

  MjpegCropDecoder decoder;
  // Odd left and top, so the window starts inside an MCU block and a chroma pair.
  const PixelRect window{17, 9, 30, 21};
  // 30 pixels are 90 bytes, padded to the next multiple of 4.
  const std::int32_t stride = 92;
  std::vector<std::uint8_t> picture(static_cast<std::size_t>(stride) * window.height);
  std::string error;
  ASSERT_TRUE(decoder.decode(jpeg.data(), jpeg.size(), kWidth, kHeight, window, picture.data(), stride, error)) << error;
  EXPECT_TRUE(holds_window(whole, window, picture, stride));

  // The header's 64x48 does not match the configured stream, and the error names both sizes.
  EXPECT_FALSE(decoder.decode(jpeg.data(), jpeg.size(), 1920, 1080, window, picture.data(), stride, error));
  EXPECT_EQ(error, "a JPEG frame of 64x48 in a 1920x1080 stream");
  // Half the data keeps a valid header but loses the end of the scan.
  EXPECT_FALSE(decoder.decode(jpeg.data(), jpeg.size() / 2, kWidth, kHeight, window, picture.data(), stride, error))
      << "a frame torn off half-way";
  // Random bytes with no JPEG marker must be reported as such.
  const std::vector<std::uint8_t> garbage = noise(4000, 9);
  EXPECT_FALSE(decoder.decode(garbage.data(), garbage.size(), kWidth, kHeight, window, picture.data(), stride, error));
  EXPECT_NE(error.find("not a JPEG frame"), std::string::npos) << error;
}

TEST(V4l2FrameConverter, crops_only_when_the_window_fits_and_falls_back_for_other_formats) {
  v4l2_pix_format format{};
  format.width = kWidth;
  format.height = kHeight;
  format.pixelformat = V4L2_PIX_FMT_YUYV;
  format.bytesperline = kWidth * 2;
  V4l2FrameConverter converter;
  // Asks for a 20x30 window. 20 pixels are 60 BGR bytes, already a multiple of 4, so the stride
  // stays 60.
  converter.configure(format, 20, 30);
  EXPECT_TRUE(converter.cropped());
  EXPECT_EQ(converter.width(), 20);
  EXPECT_EQ(converter.stride(), 60);
  // A window wider than the 64-pixel frame disables cropping here, and the picture keeps the full
  // frame width.
  converter.configure(format, 80, 30);
  EXPECT_FALSE(converter.cropped()) << "a window wider than the frame: the channel crops with black edges";
  EXPECT_EQ(converter.width(), kWidth);

  // A format libyuv is not used for goes whole through the device layer, then is cropped.
  format.pixelformat = V4L2_PIX_FMT_RGB565;
  // A 10x4 window, so 30 bytes per row padded to a 32-byte stride. The expected rows 22..25 match
  // a window centred in the 48-row frame, where (48 - 4) / 2 = 22.
  converter.configure(format, 10, 4);
  int whole_calls = 0;
  // Stands in for the device layer's whole-frame conversion: each byte holds its row index i /
  // (64*3) of the full BGR frame, so the crop's source rows can be read back.
  const auto fill = [&whole_calls](const std::uint8_t*, std::size_t, std::uint8_t* dst, std::size_t size, std::string&) {
    ++whole_calls;
    for (std::size_t i = 0; i < size; ++i) dst[i] = static_cast<std::uint8_t>(i / (kWidth * 3));  // the row number
    return static_cast<std::int64_t>(size);
  };
  // Content is irrelevant because fill ignores the source.
  const std::vector<std::uint8_t> frame(std::size_t{kWidth} * kHeight * 2);
  std::vector<std::uint8_t> picture(converter.picture_bytes(), 0xEE);
  std::string error;
  ASSERT_TRUE(converter.convert(frame.data(), frame.size(), picture.data(), error, fill));
  EXPECT_EQ(whole_calls, 1);
  // Rows 22..25 of the frame, bottom row first; each 30-byte row padded to 32 with zeros.
  EXPECT_EQ(picture[0], 25);
  // Picture row 3 starts at 3 * 32 and must hold the window's top row, 22.
  EXPECT_EQ(picture[3 * 32], 22);
  // The two padding bytes after each 30-byte row are zeroed rather than left at 0xEE.
  EXPECT_EQ(picture[30] | picture[31], 0);
}

}  // namespace
}  // namespace runora
