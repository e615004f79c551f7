#include "recorded_yuyv_frame.h"

#include <algorithm>

namespace runora::bench {
namespace {

// Cheap, reproducible noise: xorshift32.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {
    if (state_ == 0) state_ = 1;
  }
  // Roughly bell-shaped in [-amplitude, amplitude]: the sum of two uniform draws.
  int next(int amplitude) {
    const int span = 2 * amplitude + 1;
    const int a = static_cast<int>(step() % static_cast<std::uint32_t>(span));
    const int b = static_cast<int>(step() % static_cast<std::uint32_t>(span));
    return (a + b) / 2 - amplitude;
  }

 private:
  std::uint32_t step() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  std::uint32_t state_;
};

std::uint8_t clamp_to(int value, int low, int high) { return static_cast<std::uint8_t>(std::clamp(value, low, high)); }

}  // namespace

std::vector<std::uint8_t> recorded_yuyv_frame(std::uint32_t width, std::uint32_t height, std::uint32_t seed) {
  std::vector<std::uint8_t> frame(static_cast<std::size_t>(width) * height * 2);
  Noise noise(seed);
  const int w = static_cast<int>(width);
  const int h = static_cast<int>(height);
  const int drift = static_cast<int>(seed % 16);  // the picture moves a few pixels from frame to frame
  // The running lane: a darker band across the lower middle of the picture.
  const int lane_top = h * 55 / 100;
  const int lane_bottom = h * 75 / 100;
  std::size_t at = 0;
  for (int y = 0; y < h; ++y) {
    const bool in_lane = y >= lane_top && y < lane_bottom;
    for (int x = 0; x < w; x += 2) {
      const int xs = x + drift;
      // Brightness: brighter to the top and to the right, the lane a step darker.
      const int base_y = 40 + 150 * (h - y) / h + 40 * xs / w - (in_lane ? 45 : 0);
      // Colour: blue sky turning into green turf from top to bottom, a reddish cast to the right.
      const int base_u = 128 + 30 * (h - 2 * y) / h;
      const int base_v = 128 + 20 * xs / w - 15 * y / h;
      frame[at++] = clamp_to(base_y + noise.next(6), 16, 235);
      frame[at++] = clamp_to(base_u + noise.next(3), 16, 240);
      frame[at++] = clamp_to(base_y + 1 + noise.next(6), 16, 235);
      frame[at++] = clamp_to(base_v + noise.next(3), 16, 240);
    }
  }
  return frame;
}

}  // namespace runora::bench
