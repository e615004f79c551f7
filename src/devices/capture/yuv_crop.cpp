#include "capture/yuv_crop.h"

#include <libyuv/convert_argb.h>
#include <libyuv/convert_from_argb.h>

#include <algorithm>

namespace runora {
namespace {

// Rows converted to ARGB at a time before they are packed into BGR: 16 rows of a 1920-pixel
// window are 120 KB, which stays in the second-level cache between the two steps.
constexpr std::int32_t kStripRows = 16;

bool inside(const YuvFrame& frame, const PixelRect& w) {
  return w.width > 0 && w.height > 0 && w.left >= 0 && w.top >= 0 && w.left <= frame.width - w.width &&
         w.top <= frame.height - w.height;
}

}  // namespace

std::size_t yuv_frame_bytes(YuvLayout layout, std::int32_t width, std::int32_t height, std::int32_t stride) {
  if (width <= 0 || height <= 0 || stride <= 0) return 0;
  const auto rows = static_cast<std::size_t>(height);
  const auto row_bytes = static_cast<std::size_t>(stride);
  switch (layout) {
    case YuvLayout::yuyv:
    case YuvLayout::uyvy:
      if (width % 2 != 0 || static_cast<std::int64_t>(stride) < static_cast<std::int64_t>(width) * 2) return 0;
      return row_bytes * (rows - 1) + static_cast<std::size_t>(width) * 2;
    case YuvLayout::nv12: {
      if (width % 2 != 0 || stride < width) return 0;
      const std::size_t chroma_rows = (rows + 1) / 2;
      return row_bytes * rows + row_bytes * (chroma_rows - 1) + static_cast<std::size_t>(width);
    }
  }
  return 0;
}

bool YuvCropConverter::convert(const YuvFrame& frame, const PixelRect& window, std::uint8_t* picture,
                               std::int32_t picture_stride) {
  const std::size_t needed = yuv_frame_bytes(frame.layout, frame.width, frame.height, frame.stride);
  if (needed == 0 || frame.bytes == nullptr || frame.size < needed || !inside(frame, window)) return false;

  // The conversion starts at the first pixel of the window's chroma pair (and row pair for NV12).
  const std::int32_t left = window.left & ~1;
  const std::int32_t skip_x = window.left - left;
  const std::int32_t width = window.width + skip_x;
  const std::int32_t top = frame.layout == YuvLayout::nv12 ? (window.top & ~1) : window.top;
  const std::int32_t end = window.top + window.height;
  const std::int32_t strip_stride = width * 4;
  strip_.resize(static_cast<std::size_t>(strip_stride) * kStripRows);

  const auto stride = static_cast<std::size_t>(frame.stride);
  const std::uint8_t* chroma = frame.bytes + stride * static_cast<std::size_t>(frame.height);
  for (std::int32_t row = top; row < end; row += kStripRows) {
    const std::int32_t rows = std::min(kStripRows, end - row);
    const std::uint8_t* at = frame.bytes + stride * static_cast<std::size_t>(row);
    int rc = 0;
    switch (frame.layout) {
      case YuvLayout::yuyv:
        rc = libyuv::YUY2ToARGB(at + static_cast<std::size_t>(left) * 2, frame.stride, strip_.data(), strip_stride,
                                width, rows);
        break;
      case YuvLayout::uyvy:
        rc = libyuv::UYVYToARGB(at + static_cast<std::size_t>(left) * 2, frame.stride, strip_.data(), strip_stride,
                                width, rows);
        break;
      case YuvLayout::nv12:
        // `row` is even here: strips start at an even row and hold an even number of rows.
        rc = libyuv::NV12ToARGB(at + left, frame.stride,
                                chroma + stride * static_cast<std::size_t>(row / 2) + static_cast<std::size_t>(left),
                                frame.stride, strip_.data(), strip_stride, width, rows);
        break;
    }
    if (rc != 0) return false;
    // The strip's rows that belong to the window, packed into BGR and turned bottom-up: window row
    // y goes to picture row height - 1 - y (a negative height makes libyuv write upwards).
    const std::int32_t first = std::max(row, window.top);
    const std::int32_t count = row + rows - first;
    const std::int32_t lowest = window.height - (first - window.top) - count;
    libyuv::ARGBToRGB24(strip_.data() + static_cast<std::size_t>(first - row) * static_cast<std::size_t>(strip_stride) +
                            static_cast<std::size_t>(skip_x) * 4,
                        strip_stride, picture + static_cast<std::size_t>(lowest) * static_cast<std::size_t>(picture_stride),
                        picture_stride, window.width, -count);
  }
  return true;
}

}  // namespace runora
