// The one-pass window conversion on every path this processor runs (AVX-512, AVX2, SSSE3, SSE2,
// plain): each vector path gives exactly the plain path's picture, and the plain path stays within
// one level of libyuv's conversion, which made the pictures of heats recorded before. Windows
// start on odd pixels, end at the frame's right and bottom edges and have widths that leave every
// kind of remainder after the vectors; frames and pictures are allocated to their exact size, so a
// read or write one byte outside is caught by AddressSanitizer.
#include <gtest/gtest.h>

#include <libyuv/convert_argb.h>
#include <libyuv/convert_from_argb.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "capture/yuv_bgr_rows.h"
#include "capture/yuv_crop.h"

namespace runora {
namespace {

using yuv_bgr::RowPath;

struct TestFrame {
  YuvLayout layout;
  std::int32_t width;
  std::int32_t height;
  std::int32_t stride;
  std::vector<std::uint8_t> bytes;

  YuvFrame view() const { return {layout, bytes.data(), bytes.size(), width, height, stride}; }
};

TestFrame noise_frame(YuvLayout layout, std::int32_t width, std::int32_t height, std::int32_t stride,
                      std::uint32_t seed) {
  TestFrame frame{layout, width, height, stride, {}};
  frame.bytes.resize(yuv_frame_bytes(layout, width, height, stride));
  std::mt19937 random(seed);
  for (std::uint8_t& b : frame.bytes) b = static_cast<std::uint8_t>(random());
  return frame;
}

// Every (u, v) pair at least once, each with luma running through 0..255 and the extremes 0 and
// 255 side by side, so every clamp and every saturating sum of the vectors is met.
TestFrame every_chroma_frame(YuvLayout layout) {
  constexpr std::int32_t kSide = 512;
  const std::int32_t stride = layout == YuvLayout::nv12 ? kSide : kSide * 2;
  TestFrame frame{layout, kSide, kSide, stride,
                  std::vector<std::uint8_t>(yuv_frame_bytes(layout, kSide, kSide, stride))};
  std::uint8_t* b = frame.bytes.data();
  const std::size_t pairs = std::size_t{kSide} * kSide / 2;
  for (std::size_t k = 0; k < pairs; ++k) {
    const auto u = static_cast<std::uint8_t>(k % 256);
    const auto v = static_cast<std::uint8_t>((k / 256) % 256);
    const auto y0 = static_cast<std::uint8_t>(k / 512 % 2 == 0 ? k % 256 : 0);
    const auto y1 = static_cast<std::uint8_t>(k / 512 % 2 == 0 ? 255 - k % 256 : 255);
    switch (layout) {
      case YuvLayout::yuyv:
        b[k * 4] = y0, b[k * 4 + 1] = u, b[k * 4 + 2] = y1, b[k * 4 + 3] = v;
        break;
      case YuvLayout::uyvy:
        b[k * 4] = u, b[k * 4 + 1] = y0, b[k * 4 + 2] = v, b[k * 4 + 3] = y1;
        break;
      case YuvLayout::nv12:
        b[k * 2] = y0, b[k * 2 + 1] = y1;
        break;
    }
  }
  if (layout == YuvLayout::nv12) {
    // The chroma plane has half as many pairs as the luma plane: each (u, v) once.
    std::uint8_t* chroma = b + pairs * 2;
    for (std::size_t k = 0; k < pairs / 2; ++k) {
      chroma[k * 2] = static_cast<std::uint8_t>(k % 256);
      chroma[k * 2 + 1] = static_cast<std::uint8_t>(k / 256);
    }
  }
  return frame;
}

// The whole frame as libyuv converts it, top-down packed BGR.
std::vector<std::uint8_t> libyuv_bgr(const TestFrame& f) {
  std::vector<std::uint8_t> argb(static_cast<std::size_t>(f.width) * f.height * 4);
  const std::uint8_t* chroma = f.bytes.data() + static_cast<std::size_t>(f.stride) * f.height;
  switch (f.layout) {
    case YuvLayout::yuyv:
      libyuv::YUY2ToARGB(f.bytes.data(), f.stride, argb.data(), f.width * 4, f.width, f.height);
      break;
    case YuvLayout::uyvy:
      libyuv::UYVYToARGB(f.bytes.data(), f.stride, argb.data(), f.width * 4, f.width, f.height);
      break;
    case YuvLayout::nv12:
      libyuv::NV12ToARGB(f.bytes.data(), f.stride, chroma, f.stride, argb.data(), f.width * 4, f.width, f.height);
      break;
  }
  std::vector<std::uint8_t> bgr(static_cast<std::size_t>(f.width) * f.height * 3);
  libyuv::ARGBToRGB24(argb.data(), f.width * 4, bgr.data(), f.width * 3, f.width, f.height);
  return bgr;
}

struct Picture {
  std::int32_t stride;
  std::vector<std::uint8_t> bytes;
};

// The window through one path, into a picture of exactly its size (rows padded by `padding` bytes
// that must stay as they were).
Picture convert_window(RowPath path, const TestFrame& frame, const PixelRect& w, std::int32_t padding) {
  Picture picture{w.width * 3 + padding, {}};
  picture.bytes.assign(static_cast<std::size_t>(picture.stride) * w.height, 0xEE);
  YuvCropConverter converter(path);
  EXPECT_TRUE(converter.convert(frame.view(), w, picture.bytes.data(), picture.stride));
  return picture;
}

// The largest difference between the bottom-up picture and the window of the top-down whole
// frame, or 256 when a padding byte was written.
int largest_difference(const std::vector<std::uint8_t>& whole, std::int32_t whole_width, const PixelRect& w,
                       const Picture& picture) {
  int largest = 0;
  for (std::int32_t y = 0; y < w.height; ++y) {
    const std::uint8_t* expected = whole.data() + (static_cast<std::size_t>(w.top + y) * whole_width + w.left) * 3;
    const std::uint8_t* got = picture.bytes.data() + static_cast<std::size_t>(w.height - 1 - y) * picture.stride;
    for (std::int32_t i = 0; i < w.width * 3; ++i) largest = std::max(largest, std::abs(expected[i] - got[i]));
    for (std::int32_t i = w.width * 3; i < picture.stride; ++i) {
      if (got[i] != 0xEE) return 256;
    }
  }
  return largest;
}

const char* name(YuvLayout layout) {
  return layout == YuvLayout::yuyv ? "YUYV" : layout == YuvLayout::uyvy ? "UYVY" : "NV12";
}

TEST(YuvBgrRows, every_path_converts_any_window_as_the_plain_path_and_within_a_level_of_libyuv) {
  constexpr std::int32_t kWidth = 64;
  constexpr std::int32_t kHeight = 48;
  const PixelRect windows[] = {
      {0, 0, kWidth, kHeight},      // the whole frame: vectors only
      {1, 0, kWidth - 1, kHeight},  // odd left, to the right edge
      {0, kHeight - 1, kWidth, 1},  // the bottom row alone
      {kWidth - 1, 0, 1, kHeight},  // the last column: one pixel, second of its pair
      {33, 5, 31, 40},              // odd left to the right edge: 1 + 16 + 8 + 6 pixels
      {2, 1, 17, 3},                // 16 + 1
      {15, 20, 49, 28},             // odd left, to the bottom-right corner
      {48, kHeight - 1, 16, 1},     // one 16-pixel vector at the very end of the frame
      {56, 40, 8, 8},               // one 8-pixel vector at the very end of the frame
      {6, 7, 7, 9},                 // no vector at all: 7 pixels
  };
  const std::vector<RowPath> paths = yuv_bgr::available_row_paths();
  for (const YuvLayout layout : {YuvLayout::yuyv, YuvLayout::uyvy, YuvLayout::nv12}) {
    const std::int32_t packed_row = layout == YuvLayout::nv12 ? kWidth : kWidth * 2;
    // Rows exactly their pixels long, and rows with padding after the pixels, as drivers give.
    for (const std::int32_t stride : {packed_row, packed_row + 36}) {
      const TestFrame frame = noise_frame(layout, kWidth, kHeight, stride, 11);
      const std::vector<std::uint8_t> reference = libyuv_bgr(frame);
      for (std::size_t i = 0; i < std::size(windows); ++i) {
        const PixelRect& w = windows[i];
        const std::int32_t padding = i % 2 == 0 ? 0 : 5;
        const Picture plain = convert_window(RowPath::plain, frame, w, padding);
        SCOPED_TRACE(testing::Message() << name(layout) << " stride " << stride << ", window " << w.left << "," << w.top
                                        << " " << w.width << "x" << w.height);
        EXPECT_LE(largest_difference(reference, kWidth, w, plain), 1);
        for (const RowPath path : paths) {
          EXPECT_EQ(convert_window(path, frame, w, padding).bytes, plain.bytes) << yuv_bgr::row_path_name(path);
        }
      }
    }
  }
}

TEST(YuvBgrRows, every_chroma_pair_and_luma_extreme_gives_the_same_levels_on_every_path) {
  for (const YuvLayout layout : {YuvLayout::yuyv, YuvLayout::uyvy, YuvLayout::nv12}) {
    const TestFrame frame = every_chroma_frame(layout);
    const PixelRect whole{0, 0, frame.width, frame.height};
    const Picture plain = convert_window(RowPath::plain, frame, whole, 0);
    EXPECT_LE(largest_difference(libyuv_bgr(frame), frame.width, whole, plain), 1) << name(layout);
    for (const RowPath path : yuv_bgr::available_row_paths()) {
      EXPECT_EQ(convert_window(path, frame, whole, 0).bytes, plain.bytes)
          << name(layout) << " " << yuv_bgr::row_path_name(path);
    }
  }
}

TEST(YuvBgrRows, the_fastest_path_the_processor_runs_is_chosen) {
  const std::vector<RowPath> paths = yuv_bgr::available_row_paths();
  ASSERT_FALSE(paths.empty());
  EXPECT_EQ(paths.front(), RowPath::plain) << "the plain path runs everywhere";
  EXPECT_EQ(yuv_bgr::best_row_path(), paths.back());
#if defined(__x86_64__)
  EXPECT_EQ(paths.size() > 1, __builtin_cpu_supports("sse2") != 0) << "every x86-64 processor has SSE2";
#endif
}

}  // namespace
}  // namespace runora
