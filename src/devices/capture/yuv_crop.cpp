#include "capture/yuv_crop.h"

namespace runora {
namespace {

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

YuvCropConverter::YuvCropConverter() : convert_row_(yuv_bgr::row_function(yuv_bgr::best_row_path())) {}

YuvCropConverter::YuvCropConverter(yuv_bgr::RowPath path) : convert_row_(yuv_bgr::row_function(path)) {}

bool YuvCropConverter::convert(const YuvFrame& frame, const PixelRect& window, std::uint8_t* picture,
                               std::int32_t picture_stride) {
  const std::size_t needed = yuv_frame_bytes(frame.layout, frame.width, frame.height, frame.stride);
  if (needed == 0 || frame.bytes == nullptr || frame.size < needed || !inside(frame, window)) return false;
  // Rows closer together than a row's pixels would write over each other.
  if (picture == nullptr || static_cast<std::int64_t>(picture_stride) < static_cast<std::int64_t>(window.width) * 3) {
    return false;
  }

  const auto stride = static_cast<std::size_t>(frame.stride);
  const std::uint8_t* chroma_plane = frame.bytes + stride * static_cast<std::size_t>(frame.height);
  const std::size_t bytes_per_pixel = frame.layout == YuvLayout::nv12 ? 1 : 2;  // of the rows' luma
  const std::size_t window_first_byte = static_cast<std::size_t>(window.left) * bytes_per_pixel;
  const std::size_t window_end_byte = static_cast<std::size_t>(window.left + window.width) * bytes_per_pixel;
  yuv_bgr::RowSource source{frame.layout, nullptr, nullptr};
  for (std::int32_t y = 0; y < window.height; ++y) {
    const auto frame_row = static_cast<std::size_t>(window.top + y);
    source.row = frame.bytes + stride * frame_row;
    // NV12 rows share their chroma with the other row of their pair.
    if (frame.layout == YuvLayout::nv12) source.chroma = chroma_plane + stride * (frame_row / 2);
    // The picture is kept bottom-up: the window's top row is the picture's last.
    std::uint8_t* out =
        picture + static_cast<std::size_t>(window.height - 1 - y) * static_cast<std::size_t>(picture_stride);
    // Ask for the next row's window while this one is converted: the window's rows are far apart
    // in the frame, so the processor's own prefetching starts each row late.
    if (y + 1 < window.height) {
      for (std::size_t at = window_first_byte; at < window_end_byte; at += 64) {
        __builtin_prefetch(source.row + stride + at);
      }
    }
    convert_row_(source, window.left, window.width, out);
  }
  return true;
}

}  // namespace runora
