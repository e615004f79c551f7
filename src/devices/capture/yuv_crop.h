#pragma once
// A window of a camera's YUV frame turned into the bottom-up BGR24 picture the program keeps, in
// one pass: only the window's pixels (and the chroma they share with a neighbour) are read, and
// each is written once, straight into its place in the picture. The window may start at any pixel
// and any row.
#include <cstddef>
#include <cstdint>

#include "capture/yuv_bgr_rows.h"
#include "capture/yuv_layout.h"

namespace runora {

// A rectangle of a frame in pixels, x from the left and y from the top.
struct PixelRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// One frame in driver memory. For NV12 the chroma plane follows the luma plane, `stride` bytes per
// row in both.
struct YuvFrame {
  YuvLayout layout = YuvLayout::yuyv;
  const std::uint8_t* bytes = nullptr;
  std::size_t size = 0;  // bytes the driver filled
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t stride = 0;  // bytes per row (of the luma plane for NV12)
};

// Bytes a frame of that layout, size and stride needs; 0 when the numbers make no frame (sides not
// positive, a stride too small for the width, an odd width for a 4:2:2 layout).
std::size_t yuv_frame_bytes(YuvLayout layout, std::int32_t width, std::int32_t height, std::int32_t stride);

class YuvCropConverter {
 public:
  // With the fastest row conversion this processor runs, or with a chosen one (the tests hold
  // every path to the same pictures).
  YuvCropConverter();
  explicit YuvCropConverter(yuv_bgr::RowPath path);

  // Converts `window` (which must lie inside the frame) of `frame` into `picture`: window.height
  // rows of window.width BGR pixels, bottom row first, rows `picture_stride` bytes apart. False
  // when the frame is shorter than its size needs or the window does not lie inside it; the
  // picture is then untouched.
  bool convert(const YuvFrame& frame, const PixelRect& window, std::uint8_t* picture, std::int32_t picture_stride);

 private:
  yuv_bgr::RowFunction convert_row_;
};

}  // namespace runora
