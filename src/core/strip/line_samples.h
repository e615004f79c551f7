#pragma once
// The pixels along a goal line: points one pixel apart from the line's upper end to its lower end,
// and each point's colour taken between the four pixels around it, so a slanted line is read as
// smoothly as it is drawn.
#include <vector>

#include "capture/bgr.h"
#include "capture/dib_section.h"
#include "review/goal_line_rules.h"

namespace runora {

// A point of a picture in pixel coordinates: pixel (i, j) has its centre at (i, j).
struct SamplePoint {
  double x = 0.0;
  double y = 0.0;
};

// Evenly spaced points from the line's upper end to its lower end, both included, one picture row
// apart for a line more upright than level (one column apart otherwise). One point for a line of
// two equal ends.
std::vector<SamplePoint> line_sample_points(const GoalLine& line);

// The colour at (x, y) weighted between the four pixels around it, rounded; a point beyond the
// picture takes the nearest pixel at its edge. Black for an empty picture. `x_offset` is the
// picture column of the picture's first column when the picture is a band cut out of a wider one.
Bgr sample_bilinear(const cDIBSection& picture, double x, double y, double x_offset = 0.0);

}  // namespace runora
