#pragma once
// One pixel of a 24-bit picture, in the byte order the pictures keep in memory: blue, green, red.
#include <cstdint>

namespace runora {

struct Bgr {
  std::uint8_t blue = 0;
  std::uint8_t green = 0;
  std::uint8_t red = 0;

  friend bool operator==(const Bgr&, const Bgr&) = default;
};

// A colour value in the usual 24-bit form with red in the lowest byte (0x00BBGGRR).
constexpr Bgr bgr_from_colour(std::uint32_t colour) {
  return Bgr{static_cast<std::uint8_t>((colour >> 16) & 0xFFu), static_cast<std::uint8_t>((colour >> 8) & 0xFFu),
             static_cast<std::uint8_t>(colour & 0xFFu)};
}

}  // namespace runora
