#pragma once
// Synthetic heat-window frames for making recordings without a camera (runora-xw3 make, tests,
// benchmarks): a textured track, a white block at the top-left so "upright" can be checked, and a
// dark bar that moves right frame by frame (and field by field when interlaced).
#include <cstdint>

#include "capture/dib_section.h"

namespace runora {

class HeatFrames;

struct SyntheticFrameFormat {
  std::int32_t width = 720;
  std::int32_t height = 576;
  bool interlaced = false;
};

// Width of the moving bar and of the top-left marker block.
std::int32_t synthetic_bar_width(std::int32_t width);
// Left edge of the bar in frame `index` (from 0); `field` 1 for the top line's field (or a whole
// frame), 2 for the other field of an interlaced frame, which was taken half a frame later.
std::int32_t synthetic_bar_left(std::int32_t width, std::int32_t index, std::int32_t field);
// Rows from the top covered by the marker block.
std::int32_t synthetic_marker_height(std::int32_t height);

// Paints frame `index` into picture, which must already have the format's size.
void paint_synthetic_frame(cDIBSection& picture, const SyntheticFrameFormat& format, std::int32_t index);

// Appends `count` synthetic frames to frames, time-stamped `1000 / fps` ms apart from start_mill.
void add_synthetic_frames(HeatFrames& frames, const SyntheticFrameFormat& format, std::int32_t count,
                          std::int32_t fps, std::int32_t start_mill, std::int32_t start_local);

}  // namespace runora
