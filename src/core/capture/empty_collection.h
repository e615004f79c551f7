#pragma once
// Empties a heat window frame by frame, oldest first. Used when capture starts again and by the
// main window once the frames are in the recording.
#include "capture/heat_frames.h"

namespace runora {

// Removes the first frame until none is left. A removal that fails shows "Empty_Collection error "
// with the number of the failing step and returns false: the caller's channel is then stopped after
// an error.
[[nodiscard]] bool Empty_Collection(HeatFrames& frames);

}  // namespace runora
