/*
 * Turns a FinishStrip into the picture that is shown and exported. Each strip column is repeated
 * column_width times side by side, a dark band is added under the strip, and ticks and labels come
 * from strip_time_ticks, drawn with a small built-in font. strip_time_ticks picks a step that
 * keeps labels apart and places each tick through x_of_time, between the centres of the columns
 * whose times enclose it. x_of_time scans forward, so it places ticks as described only when the
 * times rise column by column. strip_column_at undoes the widening for a pixel, given the same
 * column_width.
 */
#include "strip/strip_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "infra/failure.h"
#include "timing/display_mill_time.h"

namespace runora {

namespace {

constexpr Bgr kScaleGround{40, 40, 40};
constexpr Bgr kScaleInk{235, 235, 235};
// Each font pixel becomes a 2 × 2 square, so a glyph is 10 × 14 pixels and a character takes 12.
constexpr std::int32_t kGlyphScale = 2;

// Digits, comma, colon and minus of a 5 x 7 pixel font: one byte a row, the five low bits from left.
struct Glyph {
  char c;
  std::array<std::uint8_t, 7> rows;
};
constexpr Glyph kGlyphs[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {',', {0x00, 0x00, 0x00, 0x00, 0x0C, 0x04, 0x08}}, {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}},
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
};

// A character missing from the table returns null, and draw_text leaves a blank gap one advance
// wide for it.
const Glyph* glyph_of(char c) {
  for (const Glyph& g : kGlyphs)
    if (g.c == c) return &g;
  return nullptr;
}

// Clipping lets ticks and labels near the strip's ends run off the picture without writing outside
// it.
void put(cDIBSection& picture, std::int32_t x, std::int32_t y, Bgr c) {
  if (picture.contains(x, y)) picture.set_pixel(x, y, c);
}

void draw_text(cDIBSection& picture, const std::string& text, std::int32_t centre_x, std::int32_t top) {
  const std::int32_t advance = 6 * kGlyphScale;
  // The text is centred on centre_x; for example, "29,80" is 5 × 12 = 60 pixels wide and starts 30
  // pixels left of centre.
  std::int32_t x = centre_x - static_cast<std::int32_t>(text.size()) * advance / 2;
  for (char c : text) {
    if (const Glyph* g = glyph_of(c)) {
      for (std::int32_t r = 0; r < 7; ++r)
        for (std::int32_t b = 0; b < 5; ++b)
          if (((g->rows[static_cast<std::size_t>(r)] >> (4 - b)) & 1) != 0)
            for (std::int32_t dy = 0; dy < kGlyphScale; ++dy)
              for (std::int32_t dx = 0; dx < kGlyphScale; ++dx)
                put(picture, x + b * kGlyphScale + dx, top + r * kGlyphScale + dy, kScaleInk);
    }
    x += advance;
  }
}

// Pixel x of time t: between the centres of the two columns whose times enclose it.
double x_of_time(const std::vector<std::int32_t>& times, std::int32_t column_width, double t) {
  const double w = column_width;
  const std::size_t n = times.size();
  if (n == 1) return w / 2.0;
  std::size_t i = 0;
  while (i + 2 < n && times[i + 1] <= t) ++i;
  const double t0 = times[i];
  const double t1 = times[i + 1];
  // Two columns with equal times give share 0 instead of a division by zero.
  const double share = t1 > t0 ? (t - t0) / (t1 - t0) : 0.0;
  return (static_cast<double>(i) + 0.5 + share) * w;
}

}  // namespace

std::vector<StripTick> strip_time_ticks(const std::vector<std::int32_t>& time_ms, std::int32_t column_width,
                                        std::int32_t min_label_px) {
  std::vector<StripTick> ticks;
  // With fewer than two times, or no rise in time, there is no scale to draw.
  if (time_ms.size() < 2 || column_width < 1) return ticks;
  const std::int32_t first = time_ms.front();
  const std::int32_t last = time_ms.back();
  if (last <= first) return ticks;
  // The first and last centres are n - 1 columns apart; for example, 101 columns 4 pixels wide
  // over 2000 ms give 400 / 2000 = 0.2 pixels per ms.
  const double px_per_ms = static_cast<double>(column_width) * static_cast<double>(time_ms.size() - 1) /
                           static_cast<double>(last - first);
  static constexpr std::int32_t kSteps[] = {10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 30000, 60000};
  std::int32_t step = kSteps[std::size(kSteps) - 1];
  // The smallest step whose labels stay min_label_px apart is taken; at 0.2 px/ms with 90 that is
  // 500 (100 px), since 200 gives only 40. If no step is wide enough, 60000 remains.
  for (std::int32_t s : kSteps) {
    if (s * px_per_ms >= min_label_px) {
      step = s;
      break;
    }
  }
  // Minor ticks a fifth (or half) of a step apart, when they stay apart on the picture.
  std::int32_t minor = step % 5 == 0 ? step / 5 : step / 2;
  if (minor < 10 || minor * px_per_ms < 6.0) minor = step;
  // The first tick is the first multiple of minor at or after the first time; a 64-bit counter
  // keeps t += minor from overflowing past last.
  const auto first_tick = static_cast<std::int64_t>(std::ceil(static_cast<double>(first) / minor)) * minor;
  for (std::int64_t t = first_tick; t <= last; t += minor) {
    StripTick tick;
    tick.time_ms = static_cast<std::int32_t>(t);
    tick.x = x_of_time(time_ms, column_width, static_cast<double>(t));
    tick.labelled = t % step == 0;
    if (tick.labelled) tick.label = Display_Mill_Time(tick.time_ms, true);
    ticks.push_back(tick);
  }
  return ticks;
}

cDIBSection strip_picture(const FinishStrip& strip, std::int32_t column_width) {
  if (column_width < kMinColumnWidth || column_width > kMaxColumnWidth)
    throw Failure(failure_number::invalid_argument, "A strip column of " + std::to_string(column_width) +
                                                        " pixels is not possible (1 to 64)");
  // The width is computed in 64 bits so a strip too wide for a picture is refused rather than
  // wrapping around.
  const std::int64_t width = static_cast<std::int64_t>(strip.picture.Width()) * column_width;
  const std::int32_t rows = strip.picture.Height();
  cDIBSection out;
  if (width < 1 || width > cDIBSection::kMaxSide || !out.Create(static_cast<std::int32_t>(width), rows + kStripScaleHeight))
    throw Failure(failure_number::invalid_argument, "A finish strip " + std::to_string(width) +
                                                        " pixels wide cannot be drawn; choose narrower columns");
  for (std::int32_t y = 0; y < rows; ++y) {
    const std::uint8_t* from = strip.picture.row_from_top(y);
    std::uint8_t* to = out.row_from_top(y);
    // Each 3-byte BGR pixel of the strip is copied column_width times.
    for (std::int32_t c = 0; c < strip.picture.Width(); ++c)
      for (std::int32_t k = 0; k < column_width; ++k) std::memcpy(to + 3 * (c * column_width + k), from + 3 * c, 3);
  }
  for (std::int32_t y = rows; y < rows + kStripScaleHeight; ++y)
    for (std::int32_t x = 0; x < out.Width(); ++x) out.set_pixel(x, y, kScaleGround);
  for (const StripTick& tick : strip_time_ticks(strip.time_ms, column_width)) {
    const auto x = static_cast<std::int32_t>(std::lround(tick.x));
    // The label's top at rows + 14 lies below the longest tick, and its 14 rows end at rows + 28,
    // inside the 36-row scale.
    const std::int32_t length = tick.labelled ? 10 : 5;
    for (std::int32_t y = rows; y < rows + length; ++y) put(out, x, y, kScaleInk);
    if (tick.labelled) draw_text(out, tick.label, x, rows + 14);
  }
  return out;
}

std::int32_t strip_column_at(const FinishStrip& strip, std::int32_t column_width, std::int32_t x) {
  if (column_width < 1 || x < 0) return -1;
  // Only x is tested, so pixels in the time scale map to the column above them; x at or past the
  // strip's width gives -1.
  const std::int32_t column = x / column_width;
  return column < strip.picture.Width() ? column : -1;
}

}  // namespace runora
