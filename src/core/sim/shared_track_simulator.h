#pragma once
// The program's one track: the simulated camera and the simulated board both look at it, so the
// start switch the board reports is the start the camera's dogs run from.
#include "sim/track_simulator.h"

namespace runora {

TrackSimulator& shared_track_simulator();

}  // namespace runora
