#pragma once
// What the simulated camera's optics and sensor do to the drawn scene: motion blur of the dogs,
// the lighting across the picture and over time, and sensor noise. Separate from the drawing so the
// clean picture stays exactly what it was.
#include <cstdint>
#include <vector>

#include "sim/sim_frame.h"
#include "sim/sim_realism.h"

namespace runora {

// The dogs of one picture drawn apart from the track: their colours, and which pixels they cover
// (one byte per pixel, rows from the top, 1 where a dog is).
struct DogLayer {
  SimFrame colours;
  std::vector<std::uint8_t> covered;

  // Sizes the layer and uncovers every pixel.
  void reset(std::int32_t width, std::int32_t height);
  bool row_covered(std::int32_t y) const;
};

// Lays the dogs over the track, each row smeared sideways over blur_px pixels centred on where the
// dogs were drawn: what a shutter open while the dogs covered blur_px pixels records. The track
// itself does not move and is not smeared. blur_px of 0 lays the dogs on sharp.
void lay_blurred_dogs(SimFrame& track, const DogLayer& dogs, double blur_px);

// Brightness at race_ms from the lighting settings, then seeded sensor noise: the same key (seed
// and picture time) always gives the same noise.
void apply_light_and_noise(SimFrame& frame, const SimRealism& realism, double race_ms, std::uint64_t noise_key);

}  // namespace runora
