/*
 * Gives the points at which a goal line is read and the colour at any such fractional point.
 * line_sample_points fixes the positions once per line, and sample_bilinear reads each one from a
 * whole picture or from a band cut out of it. Neither keeps any state between calls.
 */
#include "strip/line_samples.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace runora {

std::vector<SamplePoint> line_sample_points(const GoalLine& line) {
  LinePoint top = line.p1;
  LinePoint bottom = line.p2;
  // Swapping the ends makes the points run downwards whichever end p1 is.
  if (bottom.y < top.y) std::swap(top, bottom);
  // The longer span sets the count, so neighbouring points are at most one pixel apart on either
  // axis; for example, from (10,0) to (13,8) there are 8 steps and x grows by 0.375 per point.
  const int steps = std::max(std::abs(bottom.x - top.x), std::abs(bottom.y - top.y));
  std::vector<SamplePoint> points;
  points.reserve(static_cast<std::size_t>(steps) + 1);
  for (int k = 0; k <= steps; ++k) {
    // Equal ends give steps 0, so there is one point at the top and no division by zero.
    const double t = steps == 0 ? 0.0 : static_cast<double>(k) / steps;
    points.push_back({top.x + (bottom.x - top.x) * t, top.y + (bottom.y - top.y) * t});
  }
  return points;
}

Bgr sample_bilinear(const cDIBSection& picture, double x, double y, double x_offset) {
  if (picture.empty()) return {};
  const double w = picture.Width();
  const double h = picture.Height();
  // Subtracting x_offset turns a picture column into a band column, and the clamping makes points
  // off the edge take the edge pixel.
  const double px = std::clamp(x - x_offset, 0.0, w - 1.0);
  const double py = std::clamp(y, 0.0, h - 1.0);
  const auto x0 = static_cast<std::int32_t>(std::floor(px));
  const auto y0 = static_cast<std::int32_t>(std::floor(py));
  // On the last column or row the neighbour is the pixel itself, so no read goes past the row.
  const std::int32_t x1 = std::min(x0 + 1, picture.Width() - 1);
  const std::int32_t y1 = std::min(y0 + 1, picture.Height() - 1);
  const double fx = px - x0;
  const double fy = py - y0;
  const std::uint8_t* top = picture.row_from_top(y0);
  const std::uint8_t* low = picture.row_from_top(y1);
  const auto channel = [&](int c) {
    const double upper = top[3 * x0 + c] + (top[3 * x1 + c] - top[3 * x0 + c]) * fx;
    const double lower = low[3 * x0 + c] + (low[3 * x1 + c] - low[3 * x0 + c]) * fx;
    // For example, with fx 0.25 between values 100 and 200, the upper row gives 125, and the two
    // rows are then mixed by fy.
    return static_cast<std::uint8_t>(std::lround(upper + (lower - upper) * fy));
  };
  return {channel(0), channel(1), channel(2)};
}

}  // namespace runora
