#pragma once
// The picture shown in place of a frame whose stored stream does not decode: blue, with
// "Corrupted video" / " in this frame!" in red, centred in the box (10, 100)-(500, 400).
#include "capture/dib_section.h"

namespace runora {

// Paints the replacement over the whole of picture (its size is kept). Text outside the
// picture is clipped.
void paint_corrupted_frame_picture(cDIBSection& picture);

}  // namespace runora
