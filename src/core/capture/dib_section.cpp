/*
 * Keeps a 24-bit bottom-up picture in one calloc'd block and draws pictures into each other.
 * Create sizes the block, and row_from_top turns a shown row into its memory row; pixel, set_pixel
 * and Fill_with_RGB build on that. DIB_PaintPicture and DIB_DrawDib2 only turn their arguments
 * into a source rectangle and a destination rectangle for draw_scaled. draw_scaled clips both
 * rectangles to their pictures and then does one block copy, a row copy per line, or a
 * nearest-pixel scale.
 */
#include "capture/dib_section.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "infra/failure.h"

namespace runora {
namespace {

[[noreturn]] void outside_picture(std::int32_t x, std::int32_t y) {
  // Every coordinate check in this file ends here, with Failure out_of_range.
  throw Failure(failure_number::out_of_range,
                "Subscript out of range: pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")");
}

// A rectangle in picture coordinates (y from the top).
struct Rect {
  std::int32_t left, top, width, height;
};

// Nearest-pixel scaled copy of the source rectangle onto the destination rectangle, both possibly
// reaching outside their pictures: only pixels inside both are touched. Each destination pixel takes
// the source pixel under its centre. Row by row; a 1:1 draw is a row copy.
bool draw_scaled(const cDIBSection& source, Rect from, cDIBSection& target, Rect to) {
  if (source.empty() || target.empty() || from.width <= 0 || from.height <= 0 || to.width <= 0 ||
      to.height <= 0)
    return false;
  // The destination rectangle is clipped to the target; an empty clip draws nothing.
  const std::int64_t x_begin = std::max<std::int64_t>(to.left, 0);
  const std::int64_t x_end = std::min<std::int64_t>(std::int64_t{to.left} + to.width, target.Width());
  const std::int64_t y_begin = std::max<std::int64_t>(to.top, 0);
  const std::int64_t y_end = std::min<std::int64_t>(std::int64_t{to.top} + to.height, target.Height());
  if (x_begin >= x_end || y_begin >= y_end) return false;

  const auto source_coordinate = [](std::int64_t dest, std::int64_t dest_origin, std::int64_t dest_span,
                                    std::int64_t src_origin, std::int64_t src_span) {
    // Maps a destination pixel's centre back to the source as origin + (2·offset + 1)·src_span /
    // (2·dest_span). Example: 4 source columns over 8 destination columns map offsets 0 → 0, 3 → 1
    // and 7 → 3. The offset is never negative, since x and y start at or right of the clipped
    // origin.
    return src_origin + ((dest - dest_origin) * 2 + 1) * src_span / (dest_span * 2);
  };

  const bool one_to_one = from.width == to.width && from.height == to.height;
  // Source column of every destination column, -1 where it falls outside the source picture.
  std::vector<std::int32_t> columns;
  std::int64_t run_begin = x_begin, run_end = x_end;  // the destination columns with a source pixel
  if (one_to_one) {
    // At 1:1 the source column is x − to.left + from.left, so it lies within 0..source width − 1
    // only for these destination columns.
    run_begin = std::max<std::int64_t>(x_begin, std::int64_t{to.left} - from.left);
    run_end = std::min<std::int64_t>(x_end, std::int64_t{to.left} - from.left + source.Width());
    if (run_begin >= run_end) return false;
  } else {
    columns.resize(static_cast<std::size_t>(x_end - x_begin));
    for (std::int64_t x = x_begin; x < x_end; ++x) {
      const std::int64_t sx = source_coordinate(x, to.left, to.width, from.left, from.width);
      columns[static_cast<std::size_t>(x - x_begin)] =
          sx >= 0 && sx < source.Width() ? static_cast<std::int32_t>(sx) : -1;
    }
  }
  // Equal widths mean equal strides. With both lefts at 0 and the full width in range, the shown
  // rows form one contiguous block in each picture, padding included.
  if (one_to_one && run_begin == 0 && run_end == source.Width() && source.Width() == target.Width() &&
      from.left == 0 && to.left == 0) {
    // Whole rows of pictures with the same row length: one block copy of the rows in range.
    const std::int64_t first = std::max<std::int64_t>(y_begin, std::int64_t{to.top} - from.top);
    const std::int64_t last = std::min<std::int64_t>(y_end, std::int64_t{to.top} - from.top + source.Height());
    if (first >= last) return false;
    const std::int64_t bottom_y = last - 1;  // the lowest shown row is the first in memory
    const std::uint8_t* src = source.row_from_top(static_cast<std::int32_t>(bottom_y - to.top + from.top));
    std::uint8_t* dst = target.row_from_top(static_cast<std::int32_t>(bottom_y));
    std::memcpy(dst, src, static_cast<std::size_t>((last - first) * target.BytesPerScanLine()));
    return true;
  }
  bool drew = false;
  for (std::int64_t y = y_begin; y < y_end; ++y) {
    const std::int64_t sy = one_to_one ? y - to.top + from.top
                                       : source_coordinate(y, to.top, to.height, from.top, from.height);
    // Destination rows whose source row falls outside the source picture are left as they are.
    if (sy < 0 || sy >= source.Height()) continue;
    const std::uint8_t* src_row = source.row_from_top(static_cast<std::int32_t>(sy));
    std::uint8_t* dst_row = target.row_from_top(static_cast<std::int32_t>(y));
    if (one_to_one) {
      const std::int64_t sx = run_begin - to.left + from.left;
      std::memcpy(dst_row + run_begin * 3, src_row + sx * 3, static_cast<std::size_t>((run_end - run_begin) * 3));
    } else {
      std::uint8_t* d = dst_row + x_begin * 3;
      for (const std::int32_t sx : columns) {
        // Columns marked −1 fall outside the source, so the target keeps its pixel there.
        if (sx >= 0) {
          const std::uint8_t* s = src_row + std::ptrdiff_t{sx} * 3;
          d[0] = s[0];
          d[1] = s[1];
          d[2] = s[2];
        }
        d += 3;
      }
    }
    drew = true;
  }
  // False when every clipped row fell outside the source.
  return drew;
}

}  // namespace

// free matches the calloc in Create.
void cDIBSection::FreeBytes::operator()(std::uint8_t* p) const noexcept { std::free(p); }

std::int32_t cDIBSection::bytes_per_scan_line(std::int32_t width) {
  if (width < 1 || width > kMaxSide) return 0;
  // Example: width 5 gives 15 bytes, rounded up to 16; width 4 stays at 12.
  return (width * 3 + 3) & ~3;
}

bool cDIBSection::Create(std::int32_t width, std::int32_t height) {
  // Cleared first, so a failed Create leaves the picture empty rather than keeping its old size.
  ClearUp();
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return false;
  const std::int32_t stride = bytes_per_scan_line(width);
  // calloc: a new picture is black, and large blocks come as zeroed pages without a pass over them.
  auto* memory = static_cast<std::uint8_t*>(
      std::calloc(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height), 1));
  // Size and stride are set only once memory is held, so they never describe a missing block.
  if (memory == nullptr) return false;
  pixels_.reset(memory);
  width_ = width;
  height_ = height;
  stride_ = stride;
  return true;
}

void cDIBSection::ClearUp() {
  pixels_.reset();
  width_ = 0;
  height_ = 0;
  stride_ = 0;
}

void cDIBSection::Fill_with_RGB(std::uint32_t colour) {
  if (empty()) return;
  const Bgr c = bgr_from_colour(colour);
  std::uint8_t* first_row = pixels_.get();
  // The first row is built pixel by pixel and then copied to every other row; bytes past width × 3
  // in each row are not touched.
  for (std::int32_t x = 0; x < width_; ++x) {
    first_row[x * 3] = c.blue;
    first_row[x * 3 + 1] = c.green;
    first_row[x * 3 + 2] = c.red;
  }
  const auto row_bytes = static_cast<std::size_t>(width_) * 3;
  for (std::int32_t row = 1; row < height_; ++row)
    std::memcpy(first_row + std::ptrdiff_t{row} * stride_, first_row, row_bytes);
}

std::uint8_t* cDIBSection::row_from_top(std::int32_t y) {
  if (y < 0 || y >= height_) outside_picture(0, y);
  // Example: in a 480-high picture, y = 0 is memory row 479 and y = 479 is the first row in
  // memory.
  return pixels_.get() + std::ptrdiff_t{height_ - 1 - y} * stride_;
}

const std::uint8_t* cDIBSection::row_from_top(std::int32_t y) const {
  if (y < 0 || y >= height_) outside_picture(0, y);
  return pixels_.get() + std::ptrdiff_t{height_ - 1 - y} * stride_;
}

Bgr cDIBSection::pixel(std::int32_t x, std::int32_t y) const {
  // contains already rejects whatever row_from_top would reject, so the error names both
  // coordinates.
  if (!contains(x, y)) outside_picture(x, y);
  const std::uint8_t* p = row_from_top(y) + std::ptrdiff_t{x} * 3;
  return Bgr{p[0], p[1], p[2]};
}

void cDIBSection::set_pixel(std::int32_t x, std::int32_t y, Bgr colour) {
  if (!contains(x, y)) outside_picture(x, y);
  std::uint8_t* p = row_from_top(y) + std::ptrdiff_t{x} * 3;
  p[0] = colour.blue;
  p[1] = colour.green;
  p[2] = colour.red;
}

bool cDIBSection::DIB_PaintPicture(cDIBSection& target, std::int32_t dest_left, std::int32_t dest_top,
                                   std::int32_t dest_width, std::int32_t dest_height, std::int32_t source_left,
                                   std::int32_t source_top) const {
  // Drawing a picture onto itself is refused.
  if (empty() || &target == this) return false;
  if (dest_width < 0) dest_width = width_;
  if (dest_height < 0) dest_height = height_;
  // The source runs from (source_left, source_top) to this picture's edges. A start past an edge
  // gives a width or height of 0 or less, which draw_scaled refuses.
  const Rect from{source_left, source_top, width_ - source_left, height_ - source_top};
  return draw_scaled(*this, from, target, Rect{dest_left, dest_top, dest_width, dest_height});
}

bool cDIBSection::DIB_DrawDib2(cDIBSection& target, std::int32_t source_top, std::int32_t source_left,
                               std::int32_t source_width, std::int32_t source_height) const {
  if (empty() || target.empty() || &target == this) return false;
  // The arguments take top before left, the reverse of the rectangle built here.
  return draw_scaled(*this, Rect{source_left, source_top, source_width, source_height}, target,
                     Rect{0, 0, target.Width(), target.Height()});
}

}  // namespace runora
