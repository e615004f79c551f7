#pragma once
// The rules of the goal and split lines on the frame display: stored texts, the selection boxes'
// hit test, dragging an end inside the picture, the reset line. No widgets.
#include <optional>
#include <string>
#include <string_view>

#include "capture/wu_lines.h"

namespace runora {

struct GoalLine {
  LinePoint p1;  // upper end
  LinePoint p2;  // lower end
  friend bool operator==(const GoalLine&, const GoalLine&) = default;
};

// A line whose ends coincide draws nothing: it marks no spot of the picture (a fresh
// installation's "0,0,0,0" is such a line).
inline bool marks_nothing(const GoalLine& line) { return line.p1 == line.p2; }

// "x1,y1,x2,y2" as stored in the settings and in a recording's header.
std::string goal_line_text(const GoalLine& line);

// A stored line: texts of 6 characters or fewer (such as "N/A") mean no line and give nothing.
// A longer text must be four whole numbers separated by commas (blanks around them allowed), each
// within the 16-bit range; anything else throws Failure 13 with the text in the description.
std::optional<GoalLine> parse_goal_line(std::string_view text);

// Which end a pointer at (x, y) is over: 1 upper, 2 lower, 0 none. The box about an end reaches
// 6 pixels to the left and above it and 12 to the right and below (exclusive bounds).
int goal_selection_point(const GoalLine& line, int x, int y);

// Where a grabbed end goes: the end as it was at the press, moved by the pointer's travel since
// the press. Nothing when that lies on or beyond the picture's border (0 < x < width, 0 < y < height).
std::optional<LinePoint> dragged_end(LinePoint saved, int press_x, int press_y, int x, int y, int width, int height);

// The reset line: vertical in the middle, from a tenth to nine tenths of the height.
GoalLine reset_goal_line(int width, int height);

// A copy of the line shifted sideways by `offset` pixels: the displaced line, a measuring aid.
GoalLine displaced_line(const GoalLine& line, int offset);

}  // namespace runora
