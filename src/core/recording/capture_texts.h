#pragma once
// What a new recording's header says about how it was captured, handed in by whoever starts the
// recording: the heat road from its camera and board, the simulated heat from the track.
#include <string>

namespace runora {

struct CaptureTexts {
  std::string source;        // "capture_property": "friendly name / property string"
  std::string format;        // "actual_sample": "1920*1080, 50 fps"
  std::string board_serial;  // "phidget_serial": decimal serial of the board last attached
};

}  // namespace runora
