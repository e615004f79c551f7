/*
 * Places a crop window centred on a frame and copies it pixel for pixel into a picture of the crop
 * size. centred_crop gives the window's corner. copy_centred_crop clips the window to the frame,
 * blackens the picture only when part of the window lies outside, and copies the overlapping rows
 * while mapping between the two bottom-up layouts.
 */
#include "capture/crop_geometry.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "capture/process_amt.h"

namespace runora {

CropWindow centred_crop(std::int32_t video_width, std::int32_t video_height, std::int32_t crop_width,
                        std::int32_t crop_height) {
  // Example: a 1921-wide frame and a 1000-wide crop give 960.5 − 500 = 460.5, which rounds to 460.
  // A 2000-wide crop of a 1920 frame gives −40.
  const double left = static_cast<double>(video_width) / 2.0 - static_cast<double>(crop_width) / 2.0;
  const double top = static_cast<double>(video_height) / 2.0 - static_cast<double>(crop_height) / 2.0;
  return {static_cast<std::int32_t>(round_to_even(left)), static_cast<std::int32_t>(round_to_even(top))};
}

bool frame_is_readable(const FrameView& frame) {
  // Widened to 64 bits so width * 3 cannot overflow before the comparison.
  return frame.pixels != nullptr && frame.width > 0 && frame.height > 0 &&
         static_cast<std::int64_t>(frame.stride) >= static_cast<std::int64_t>(frame.width) * 3;
}

bool copy_centred_crop(const FrameView& frame, CropWindow window, cDIBSection& picture) {
  if (!frame_is_readable(frame) || picture.empty()) return false;
  const std::int32_t crop_width = picture.Width();
  const std::int32_t crop_height = picture.Height();
  // The part of the window that lies inside the frame, in frame pixels (x from the left, y from the top).
  const std::int32_t x0 = std::max(window.left, 0);
  const std::int32_t x1 = std::min(window.left + crop_width, frame.width);
  const std::int32_t y0 = std::max(window.top, 0);
  const std::int32_t y1 = std::min(window.top + crop_height, frame.height);
  const bool whole = x0 == window.left && y0 == window.top && x1 == window.left + crop_width &&
                     y1 == window.top + crop_height;
  // A window wholly inside the frame overwrites every pixel, so only a partial overlap needs the
  // black fill.
  if (!whole) picture.Fill_with_RGB(0);
  // With no overlap the picture stays black and the call still counts as a success.
  if (x0 >= x1 || y0 >= y1) return true;

  const auto row_bytes = static_cast<std::size_t>(x1 - x0) * 3;
  const auto source_stride = static_cast<std::size_t>(frame.stride);
  const auto target_stride = static_cast<std::size_t>(picture.BytesPerScanLine());
  const auto source_column = static_cast<std::size_t>(x0) * 3;
  const auto target_column = static_cast<std::size_t>(x0 - window.left) * 3;
  std::uint8_t* target = picture.DIBSectionBitsPtr();
  // Both pictures are bottom-up: the frame row shown at y lives at memory row height - 1 - y.
  for (std::int32_t y = y0; y < y1; ++y) {
    const auto source_row = static_cast<std::size_t>(frame.height - 1 - y);
    // Example: frame height 1080, crop height 1200 and top −60 put frame row y = 0 at source
    // memory row 1079 and at picture memory row 1199 − 60 = 1139.
    const auto target_row = static_cast<std::size_t>(crop_height - 1 - (y - window.top));
    std::memcpy(target + target_row * target_stride + target_column,
                frame.pixels + source_row * source_stride + source_column, row_bytes);
  }
  return true;
}

}  // namespace runora
