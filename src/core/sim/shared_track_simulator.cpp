/*
 * Provides the one shared track simulator.
 */
#include "sim/shared_track_simulator.h"

namespace runora {

// Built on first call and kept for the whole program; every caller gets the same instance.
TrackSimulator& shared_track_simulator() {
  static TrackSimulator track;
  return track;
}

}  // namespace runora
