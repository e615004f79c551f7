#pragma once
// The running frame-rate label under the rotating arm: the one way the window shows the camera's
// measured rate (the text and colour rule is running_fps_label's).
class QLabel;

namespace runora {

// Shows the rate in the label, blue, or red above 27 f/s for the expected 25 f/s (8 % above the
// camera's own rate for a faster one); a rate not yet measured (0 or less) leaves it as it is.
void show_running_fps(QLabel& label, double fps, double expected_fps = 25.0);

}  // namespace runora
