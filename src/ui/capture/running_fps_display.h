#pragma once
// The running frame-rate label under the rotating arm: the one way the window shows the camera's
// measured rate (the text and colour rule is running_fps_label's).
class QLabel;

namespace runora {

// Shows the rate in the label, blue, or red above 27 f/s; a rate not yet measured (0 or less)
// leaves the label as it is.
void show_running_fps(QLabel& label, double fps, double expected_fps = 25.0);

}  // namespace runora
