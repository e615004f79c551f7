#pragma once
// simulate: one heat of the track simulator recorded through the capture channel and the writer.
#include <string>
#include <vector>

namespace runora::xw3tool {

int command_simulate(const std::vector<std::string>& args);

}  // namespace runora::xw3tool
