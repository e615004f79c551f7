#pragma once
// Which of the two lines a recording is reviewed against: the goal line or the split line. One
// value for the review state; the drawn line, its colour, the mode button's caption and the box
// times the buttons set all follow it.
namespace runora {

enum class LineView {
  Goal = 1,   // the goal line, times set are goal times
  Split = 2,  // the split line, times set are split times
};

// Index of the line in the two-line arrays (0 goal, 1 split).
constexpr int line_index(LineView view) { return view == LineView::Split ? 1 : 0; }

constexpr LineView other_line(LineView view) { return view == LineView::Split ? LineView::Goal : LineView::Split; }

// The line's name as the picture and the option button show it: "Goal" or "Split".
constexpr const char* line_name(LineView view) { return view == LineView::Split ? "Split" : "Goal"; }

}  // namespace runora
