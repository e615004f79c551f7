#pragma once
// Small pictures with known contents for the picture tests.
#include <cstdint>

#include "capture/dib_section.h"

namespace runora::testing_pictures {

// A picture whose every pixel tells where it is: blue = x, green = y (shown from the top), red = seed.
inline cDIBSection coordinate_picture(std::int32_t width, std::int32_t height, std::uint8_t seed = 7) {
  cDIBSection p;
  p.Create(width, height);
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x)
      p.set_pixel(x, y, Bgr{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), seed});
  return p;
}

// A picture whose shown row y has grey level `level(y)`.
template <class Level>
cDIBSection striped_picture(std::int32_t width, std::int32_t height, Level level) {
  cDIBSection p;
  p.Create(width, height);
  for (std::int32_t y = 0; y < height; ++y) {
    const auto v = static_cast<std::uint8_t>(level(y));
    for (std::int32_t x = 0; x < width; ++x) p.set_pixel(x, y, Bgr{v, v, v});
  }
  return p;
}

}  // namespace runora::testing_pictures
