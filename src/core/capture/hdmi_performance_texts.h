#pragma once
// The texts of the capture displays: the running frame-rate label on the main window and the
// texts of the capture performance window.
#include <cstdint>
#include <optional>
#include <string>

#include "capture/capture_component.h"
#include "infra/program_globals.h"

namespace runora {

// What the running frame-rate label shows for a measured rate.
struct RunningFpsLabel {
  std::string text;  // "25 f/s"
  bool red = false;  // above 27 f/s the rate is too high for a 25 f/s camera: red, else blue
};

// Nothing (the label keeps what it shows) while no rate has been measured (f not above 0). Red
// means faster than the camera should deliver: more than 8 % above `expected_fps` (27 for 25, the
// rate the "Limit capture to 25 fps" box holds a camera to; a faster camera chosen without the
// limit is expected at its own rate).
std::optional<RunningFpsLabel> running_fps_label(double fps, double expected_fps = 25.0);

// The performance window's line on what capture lost: frames dropped because the window's thread
// fell behind, and frames the device delivered broken, with the last reason.
std::string capture_losses_text(const CaptureCounters& counters);

// A rate as the displays write it: whole rates without decimals, others with up to two.
std::string rate_text(double fps);

// HDMI_Dimensions' text: sample dimensions, ", ", the whole part of 1000 ÷ (frame spacing in ms)
// and " fps", from the channel's frame spacing in tenths of a millisecond (HDMI_10_mill).
// Throws Failure 11 when no spacing has been measured (0 or less).
std::string hdmi_dimensions_text(const std::string& sample_dimensions, std::int32_t hdmi_10_mill);

// Fill_MinMax's text: "min max fps: ", the slowest and the fastest rate the source allows from its
// longest and shortest frame interval (100-ns units, decimal texts), each rounded to one decimal.
// Nothing when either interval is not a positive whole number (the label is then left as it is).
std::optional<std::string> min_max_fps_text(const std::string& max_interval, const std::string& min_interval);

// The performance window's caption: "HDMI performance ", program name, version and local time.
std::string hdmi_performance_caption(const ProgramGlobals& g, const std::string& local_time_text);
// Label_Windows_version: the operating system text, CR LF, "CPU = " bitness " OS = " bitness.
std::string windows_version_text(const ProgramGlobals& g);
// Lbl_PC_info: computer name, processor description and memory text.
std::string pc_info_text(const ProgramGlobals& g);

}  // namespace runora
