#pragma once
// What the benches that read simulated heats from a recording share: a scratch folder for the run,
// and the heat window filled as the capture channel fills it.
#include <cstdint>
#include <filesystem>
#include <string>

#include "capture/heat_frames.h"
#include "sim/sim_frame.h"

namespace runora::bench {

// A folder of its own for this run (`prefix` and the process number), removed when the program
// ends. Recordings' event logs are dropped and failures are told on the error output.
std::filesystem::path scratch_folder(const std::string& prefix);

// The centre `crop_width` columns of a simulated camera picture, every row, appended to the heat
// window as one uncompressed frame stamped `stamp_mill` (its delta 20 ms, as at 50 fps).
void add_centre_crop(HeatFrames& window, const SimFrame& picture, std::int32_t crop_width, std::int32_t stamp_mill);

}  // namespace runora::bench
