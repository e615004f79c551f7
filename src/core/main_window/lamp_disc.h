#pragma once
// The shaded lamp disc of the control box: rings from the centre outwards, each a little closer in
// colour to the rim.
#include <cstdint>
#include <vector>

namespace runora {

struct RingColour {
  std::int32_t radius = 0;
  std::uint8_t red = 0, green = 0, blue = 0;
};

// Colours are 0x00BBGGRR (red the lowest byte). Ring r = 1..R gets the inner colour moved
// (r − 1) steps of (outer − inner) / R towards the outer colour, each part rounded when drawn.
// A radius below 1 gives no rings.
std::vector<RingColour> lamp_disc_rings(std::uint32_t inner, std::uint32_t outer, std::int32_t radius);

constexpr std::uint32_t rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return r | (g << 8) | (b << 16); }

}  // namespace runora
