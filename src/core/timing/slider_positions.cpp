/*
 * Maps a recording's frames to frame-slider positions. Each frame is split into two field
 * positions only when the recording holds interlaced frames and its measured rate is below 40,
 * where 0 also counts as below 40.
 */
#include "timing/slider_positions.h"

namespace runora {

bool rate_is_interlaced(std::int32_t frames_per_second) { return frames_per_second < 40; }

bool slider_counts_fields(std::int32_t measured_fps, bool recording_interlaced) {
  return recording_interlaced && rate_is_interlaced(measured_fps);
}

std::int32_t slider_positions(std::int32_t frames, bool counts_fields) {
  if (frames <= 0) return 0;
  return counts_fields ? 2 * frames : frames;
}

SliderPicture picture_at_position(std::int32_t position, bool counts_fields) {
  if (!counts_fields) return {position, false};
  // Position 3 gives (3 + 1) / 2 = frame 2, and being odd it is the first field; position 4 gives
  // frame 2 again, and being even it is the second field.
  return {(position + 1) / 2, position % 2 == 0};
}

}  // namespace runora
