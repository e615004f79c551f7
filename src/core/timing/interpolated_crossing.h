#pragma once
// Reading a crossing finer than the frame step: the operator marks a dog's nose on the last picture
// before the goal line and on the first picture at or past it, and the moment the nose met the line
// is interpolated between the two pictures' times from how far each mark lies from the line at its
// own height. Between two pictures 20 ms apart a greyhound's speed hardly changes, so the nose's
// distance from the line falls linearly with time.
#include <cstdint>
#include <optional>
#include <string>

#include "review/goal_line_rules.h"

namespace runora {

// One mark of a dog's nose on a picture, in pixels of the picture (x to the right, y down), and the
// elapsed time at which that spot of the picture was seen. For a frame or field that is its elapsed
// time as a box click would store it; a camera that exposes its rows one after the other sees each
// row at its own moment, and the caller passes that moment here.
struct NoseMark {
  double time_ms = 0.0;
  double x = 0.0;
  double y = 0.0;
};

struct InterpolatedCrossing {
  std::optional<double> time_ms;  // the crossing, when the marks allow one
  std::string problem;            // why not, in the operator's words; empty with a time
  // The time as the header stores it: whole milliseconds, halves away from zero.
  std::int32_t stored_ms() const;
};

// Where the line (extended beyond its ends) lies at height y: pixels from the left. Nothing for a
// level line (both ends at one height), which no height fixes.
std::optional<double> line_x_at(const GoalLine& line, double y);

// The crossing of the nose over the line between the two marks. `before` must be on an earlier
// picture than `at_or_past`, and the two marks on opposite sides of the line (either may lie
// exactly on it), whichever way the dogs run across the picture. A nose already on the line in the
// earlier picture crossed at that picture's time. Refused, with the problem told: pictures in the
// wrong order or the same picture, a level line, both marks on the same side of the line.
InterpolatedCrossing interpolate_crossing(const NoseMark& before, const NoseMark& at_or_past, const GoalLine& line);

}  // namespace runora
