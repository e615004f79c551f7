/*
 * Finds the moment a marked nose met the goal line between two pictures. It takes each mark's
 * signed horizontal distance from the line at that mark's own height and splits the time between
 * the pictures in that proportion.
 */
#include "timing/interpolated_crossing.h"

#include <cmath>

namespace runora {

std::int32_t InterpolatedCrossing::stored_ms() const {
  // std::lround rounds halves away from zero, so 12.5 ms is stored as 13; without a time the
  // stored value is 0.
  return time_ms ? static_cast<std::int32_t>(std::lround(*time_ms)) : 0;
}

std::optional<double> line_x_at(const GoalLine& line, double y) {
  const double x1 = line.p1.x;
  const double y1 = line.p1.y;
  const double x2 = line.p2.x;
  const double y2 = line.p2.y;
  if (y1 == y2) return std::nullopt;
  return x1 + (x2 - x1) * (y - y1) / (y2 - y1);
}

InterpolatedCrossing interpolate_crossing(const NoseMark& before, const NoseMark& at_or_past, const GoalLine& line) {
  InterpolatedCrossing result;
  // Written as a negated less-than, so equal times and NaN times are refused as well.
  if (!(before.time_ms < at_or_past.time_ms)) {
    result.problem = "The first mark must be on the picture before the line and the second on a later picture";
    return result;
  }
  const std::optional<double> line_before = line_x_at(line, before.y);
  const std::optional<double> line_after = line_x_at(line, at_or_past.y);
  if (!line_before || !line_after) {
    result.problem = "The goal line is level: a nose cannot be timed against it";
    return result;
  }
  // Signed distances from the line along the nose's (horizontal) path.
  const double d_before = before.x - *line_before;
  const double d_after = at_or_past.x - *line_after;
  if (d_before == 0.0) {
    result.time_ms = before.time_ms;
    return result;
  }
  if (d_after == 0.0) {
    result.time_ms = at_or_past.time_ms;
    return result;
  }
  if ((d_before < 0.0) == (d_after < 0.0)) {
    result.problem = "Both marks are on the same side of the goal line: mark the nose before the line, then at or past it";
    return result;
  }
  // Example: d_before = -6 px and d_after = 2 px give share 0.75. With pictures at 100 and 120 ms,
  // the crossing is 115 ms.
  const double share = d_before / (d_before - d_after);  // in (0, 1): how far between the pictures
  result.time_ms = before.time_ms + (at_or_past.time_ms - before.time_ms) * share;
  return result;
}

}  // namespace runora
