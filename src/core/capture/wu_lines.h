#pragma once
// WuLines: thick anti-aliased lines by Wu's method, for the goal and split lines over a picture.
// Each step along the main axis covers exactly `width` pixels across it: width − 1 in the line
// colour and the two outer ones blended with what is already on the surface, by weights that add
// up to one, so a line between pixel rows or columns stays visible where it lies. Only pixels on
// the surface are read or written.
#include <cmath>
#include <concepts>
#include <cstdint>
#include <cstdlib>

#include "capture/bgr.h"
#include "capture/dib_section.h"

namespace runora {

// A point in device pixels of the drawing surface: x to the right, y down.
struct LinePoint {
  std::int16_t x = 0;
  std::int16_t y = 0;
  friend bool operator==(const LinePoint&, const LinePoint&) = default;
};

// What a drawing surface offers: its size, reading and writing one pixel at (x, y) inside it.
template <class S>
concept PixelSurface = requires(S& s, const S& cs, std::int32_t x, std::int32_t y, Bgr c) {
  { cs.Width() } -> std::convertible_to<std::int32_t>;
  { cs.Height() } -> std::convertible_to<std::int32_t>;
  { cs.pixel(x, y) } -> std::same_as<Bgr>;
  s.set_pixel(x, y, c);
};

namespace WuLines {

// (1 − r) × line + r × background for each of blue, green and red, rounded half to even.
Bgr blend(Bgr line, Bgr background, float background_weight);

// Draws the line from p1 to p2 of the given width onto the surface. Same points, or a width below
// 1, draw nothing. Swapping p1 and p2 draws the same pixels; both end points are drawn.
template <PixelSurface S>
void draw_line(S& surface, LinePoint p1, LinePoint p2, Bgr colour, std::int16_t width);

// The picture itself as the surface.
void draw_line(cDIBSection& picture, LinePoint p1, LinePoint p2, Bgr colour, std::int16_t width);

}  // namespace WuLines

// ---------------------------------------------------------------------------------------------

namespace WuLines::detail {

// Sets the pixel across the line at `across` for one step; `along` is the step's main-axis
// coordinate. For shallow lines the main axis is x, for steep ones y.
template <PixelSurface S>
void put(S& surface, bool shallow, std::int32_t along, std::int32_t across, Bgr colour, float background_weight,
         bool solid) {
  const std::int32_t x = shallow ? along : across;
  const std::int32_t y = shallow ? across : along;
  if (x < 0 || y < 0 || x >= static_cast<std::int32_t>(surface.Width()) ||
      y >= static_cast<std::int32_t>(surface.Height()))
    return;
  surface.set_pixel(x, y, solid ? colour : blend(colour, surface.pixel(x, y), background_weight));
}

}  // namespace WuLines::detail

template <PixelSurface S>
void WuLines::draw_line(S& surface, LinePoint p1, LinePoint p2, Bgr colour, std::int16_t width) {
  if (p1 == p2 || width < 1) return;
  const std::int32_t a = width / 2;
  const std::int32_t b = width - a;
  const bool shallow = std::abs(p2.y - p1.y) < std::abs(p2.x - p1.x);
  // Walk from the end with the smaller main-axis coordinate so that swapping the ends changes nothing.
  const std::int32_t main1 = shallow ? p1.x : p1.y;
  const std::int32_t main2 = shallow ? p2.x : p2.y;
  const std::int32_t cross1 = shallow ? p1.y : p1.x;
  const std::int32_t cross2 = shallow ? p2.y : p2.x;
  const std::int32_t main0 = main1 <= main2 ? main1 : main2;
  const std::int32_t cross0 = main1 <= main2 ? cross1 : cross2;
  const std::int32_t main_span = (main1 <= main2 ? main2 : main1) - main0;
  const std::int32_t cross_span = (main1 <= main2 ? cross2 : cross1) - cross0;
  // The solid run never needs to reach beyond the surface.
  const std::int32_t across_limit = shallow ? static_cast<std::int32_t>(surface.Height())
                                            : static_cast<std::int32_t>(surface.Width());
  for (std::int32_t s = 0; s <= main_span; ++s) {
    const float F = static_cast<float>(s) / static_cast<float>(main_span) * static_cast<float>(cross_span);
    const float whole = std::floor(F);
    const float f = F - whole;
    const std::int32_t ci = static_cast<std::int32_t>(whole) + cross0;
    const std::int32_t along = main0 + s;
    detail::put(surface, shallow, along, ci - a, colour, f, false);
    detail::put(surface, shallow, along, ci + b, colour, 1.0f - f, false);
    const std::int32_t solid_from = ci - a + 1 < 0 ? 0 : ci - a + 1;
    const std::int32_t solid_to = ci + b - 1 >= across_limit ? across_limit - 1 : ci + b - 1;
    for (std::int32_t c = solid_from; c <= solid_to; ++c) detail::put(surface, shallow, along, c, colour, 0.0f, true);
  }
}

}  // namespace runora
