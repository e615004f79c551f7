#include "capture/image_ops.h"

#include <algorithm>
#include <cstring>

namespace runora {
namespace {

bool same_size(const cDIBSection& a, const cDIBSection& b) {
  return !a.empty() && !b.empty() && a.Width() == b.Width() && a.Height() == b.Height();
}

// Memory row r (0 = bottom) of a picture.
const std::uint8_t* memory_row(const cDIBSection& picture, std::int32_t r) {
  return picture.DIBSectionBitsPtr() + std::ptrdiff_t{r} * picture.BytesPerScanLine();
}
std::uint8_t* memory_row(cDIBSection& picture, std::int32_t r) {
  return picture.DIBSectionBitsPtr() + std::ptrdiff_t{r} * picture.BytesPerScanLine();
}

// out := rounded mean of a and b, byte by byte; written so the compiler turns it into vector averages.
void mean_row(const std::uint8_t* __restrict a, const std::uint8_t* __restrict b, std::uint8_t* __restrict out,
              std::size_t bytes) {
  for (std::size_t i = 0; i < bytes; ++i)
    out[i] = static_cast<std::uint8_t>((static_cast<unsigned>(a[i]) + b[i] + 1u) >> 1);
}

}  // namespace

bool Rotate90(const cDIBSection& source, cDIBSection& destination, std::int32_t direction) {
  if (source.empty() || destination.empty() || &source == &destination) return false;
  if (destination.Width() != source.Height() || destination.Height() != source.Width()) return false;
  if (direction != kRotateClockwise && direction != kRotateAnticlockwise) return false;
  const std::int32_t w = source.Width();
  const std::int32_t h = source.Height();
  // Shown coordinates: clockwise, source (x, y) lands at (h − 1 − y, x); anticlockwise at (y, w − 1 − x).
  // In memory rows (bottom-up) of both pictures: destination memory row dr is shown row w − 1 − dr.
  // Walking the destination row by row keeps the writes sequential.
  for (std::int32_t dr = 0; dr < w; ++dr) {
    const std::int32_t shown_dest_y = w - 1 - dr;
    // The source column that becomes this destination row.
    const std::int32_t sx = direction == kRotateClockwise ? shown_dest_y : w - 1 - shown_dest_y;
    std::uint8_t* out = memory_row(destination, dr);
    const std::uint8_t* column = source.DIBSectionBitsPtr() + std::ptrdiff_t{sx} * 3;
    const std::ptrdiff_t stride = source.BytesPerScanLine();
    for (std::int32_t dx = 0; dx < h; ++dx) {
      // Clockwise: destination x = h − 1 − source y, so source shown y = h − 1 − dx, memory row dx.
      // Anticlockwise: destination x = source shown y, memory row h − 1 − dx.
      const std::int32_t source_memory_row = direction == kRotateClockwise ? dx : h - 1 - dx;
      const std::uint8_t* p = column + source_memory_row * stride;
      out[0] = p[0];
      out[1] = p[1];
      out[2] = p[2];
      out += 3;
    }
  }
  return true;
}

bool deinterlaceFrame2(const cDIBSection& source, cDIBSection& destination, std::int16_t field) {
  if (!same_size(source, destination) || (field != 1 && field != 2)) return false;
  const std::int32_t height = source.Height();
  const auto row_bytes = static_cast<std::size_t>(source.Width()) * 3;
  const std::int32_t kept_parity = field - 1;  // memory rows kept: kept_parity, kept_parity + 2, ...
  const bool in_place = &source == &destination;

  // A picture of one row whose only row belongs to the other field has nothing to build from.
  if (height == 1 && kept_parity == 1) {
    if (!in_place) std::memcpy(memory_row(destination, 0), memory_row(source, 0), row_bytes);
    return true;
  }
  // One pass in memory order, so each source row is read while it is still in the cache.
  for (std::int32_t r = 0; r < height; ++r) {
    std::uint8_t* out = memory_row(destination, r);
    if ((r & 1) == kept_parity) {
      if (!in_place) std::memcpy(out, memory_row(source, r), row_bytes);
      continue;
    }
    const bool has_below = r - 1 >= 0;
    const bool has_above = r + 1 < height;
    if (has_below && has_above)
      mean_row(memory_row(source, r - 1), memory_row(source, r + 1), out, row_bytes);
    else
      std::memcpy(out, memory_row(source, has_below ? r - 1 : r + 1), row_bytes);
  }
  return true;
}

bool ABlend(const cDIBSection& first, cDIBSection& second, const cDIBSection& third, std::int16_t blend_factor) {
  if (!same_size(first, second) || !same_size(second, third)) return false;
  const auto f = static_cast<unsigned>(std::clamp<std::int16_t>(blend_factor, 0, kBlendFactorMax));
  const unsigned g = static_cast<unsigned>(kBlendFactorMax) - f;
  const auto row_bytes = static_cast<std::size_t>(first.Width()) * 3;
  for (std::int32_t r = 0; r < first.Height(); ++r) {
    const std::uint8_t* a = memory_row(first, r);
    const std::uint8_t* c = memory_row(third, r);
    std::uint8_t* out = memory_row(second, r);
    for (std::size_t i = 0; i < row_bytes; ++i)
      out[i] = static_cast<std::uint8_t>((a[i] * g + c[i] * f + 50u) / 100u);
  }
  return true;
}

const char* BlendVersion() {
  static const char version[64] = "Runora image operations 1.0";
  return version;
}

}  // namespace runora
