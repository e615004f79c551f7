/*
 * Provides the colour blend used for the two outer pixels of each step, and the picture overload
 * that draws through the generic surface walk.
 */
#include "capture/wu_lines.h"

#include <cfenv>

namespace runora {

Bgr WuLines::blend(Bgr line, Bgr background, float background_weight) {
  const float r = background_weight;
  // nearbyint rounds half to even in the default rounding mode.
  const auto channel = [r](std::uint8_t c, std::uint8_t b) {
    const float v = std::nearbyint((1.0f - r) * static_cast<float>(c) + r * static_cast<float>(b));
    // The clamp keeps a weight outside 0 to 1 from wrapping a channel.
    return static_cast<std::uint8_t>(v < 0.0f ? 0.0f : (v > 255.0f ? 255.0f : v));
  };
  return Bgr{channel(line.blue, background.blue), channel(line.green, background.green),
             channel(line.red, background.red)};
}

void WuLines::draw_line(cDIBSection& picture, LinePoint p1, LinePoint p2, Bgr colour, std::int16_t width) {
  if (picture.empty()) return;
  draw_line<cDIBSection>(picture, p1, p2, colour, width);
}

}  // namespace runora
