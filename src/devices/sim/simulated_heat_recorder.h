#pragma once
// Records one heat of the track simulator into a recording, faster than real time and without a
// window: the simulated camera feeds the real capture channel, the start switch starts the heat as
// the main window does (timer and local time into the header), the capture contact opens and closes
// the heat window, and the window is appended through the recording object. Time is stepped one
// frame at a time on a test clock, so the result is the same on every run for the same options.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "capture/heat_frames.h"
#include "sim/sim_format.h"
#include "sim/sim_realism.h"
#include "sim/track_simulator.h"

namespace runora {

struct SimulatedHeatOptions {
  std::string path;               // the recording to write (replaced when it exists)
  SimFormat format{};             // one of sim_camera_formats()
  std::int32_t crop_width = 600;  // crop window, centred in the picture
  std::int32_t crop_height = 1080;
  std::uint32_t seed = 1;
  std::int32_t race_length_m = 480;
  SimRealism realism{};           // the clean drawing unless asked for
  // Told the heat window just before it is appended (tests look at the uncompressed frames), with
  // the track that rendered them.
  std::function<void(const HeatFrames& window, const TrackSimulator& track)> before_append;
};

struct SimulatedHeatResult {
  std::array<std::int32_t, TrackSimulator::kBoxes> true_goal_ms{};  // box 1 at index 0
  std::int32_t start_pc_mill = 0;     // heat start on the timer, as written into the header
  std::int32_t start_local_mill = 0;
  std::int32_t pipe_delay_ms = 0;
  std::int32_t frames_appended = 0;
  std::int32_t crop_left = 0;          // where the crop window lies in the camera picture
  std::int32_t crop_top = 0;
};

// Throws Failure with a clear text when the format is not one the simulated camera offers, the crop
// does not fit the recording's limits, the recording cannot be written or the heat does not end.
SimulatedHeatResult record_simulated_heat(const SimulatedHeatOptions& options);

}  // namespace runora
