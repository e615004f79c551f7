#pragma once
// What one position of the frame slider shows: a whole frame, or one field of an interlaced frame.
// The review window, `runora-xw3 click` and the recording reader all go through these functions,
// and the writer's interlaced flag comes from the same rate rule, so a position names the same
// picture, and the same time, wherever it is used.
#include <cstdint>

namespace runora {

// A camera below 40 frames a second delivers interlaced video (25 and 30 frames a second: each
// frame is two fields, the second exposed one field after the first). From 40 frames a second on
// the frames are progressive pictures, one moment each. A rate not yet known (0) counts as
// interlaced, as it always has. This is the flag a new recording is written with.
bool rate_is_interlaced(std::int32_t frames_per_second);

// The slider counts fields only when the recording's frames hold two fields ("RGB_interlaced")
// and its measured rate says so: a progressive frame is never split, so every frame of every
// recording can be reached, and a 50 fps recording is stepped frame by frame.
bool slider_counts_fields(std::int32_t measured_fps, bool recording_interlaced);

// Slider positions of a recording of `frames` frames (1 to the result).
std::int32_t slider_positions(std::int32_t frames, bool counts_fields);

struct SliderPicture {
  std::int32_t frame = 0;     // 1-based frame of the recording
  bool second_field = false;  // the frame's second field, exposed one field (20 ms) later
};

// The frame and field at a position (from 1): by fields, positions 1 and 2 are frame 1's first and
// second field, 3 and 4 frame 2's, and so on.
SliderPicture picture_at_position(std::int32_t position, bool counts_fields);

}  // namespace runora
