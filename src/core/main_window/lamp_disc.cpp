/*
 * Computes a linear colour ramp for concentric rings, one entry per radius from 1 up to the given
 * radius, by adding fixed per-channel steps to the inner colour.
 */
#include "main_window/lamp_disc.h"

#include <algorithm>
#include <cmath>

namespace runora {
namespace {
double part(std::uint32_t colour, int shift) { return static_cast<double>((colour >> shift) & 0xFFu); }
// Rounds to nearest and clamps to 0..255, so accumulated floating error can never wrap a byte.
std::uint8_t to_byte(double v) { return static_cast<std::uint8_t>(std::clamp(std::nearbyint(v), 0.0, 255.0)); }
}  // namespace

std::vector<RingColour> lamp_disc_rings(std::uint32_t inner, std::uint32_t outer, std::int32_t radius) {
  std::vector<RingColour> rings;
  if (radius < 1) return rings;
  double r = part(inner, 0), g = part(inner, 8), b = part(inner, 16);
  const double steps = static_cast<double>(radius);
  const double dr = (part(outer, 0) - r) / steps, dg = (part(outer, 8) - g) / steps,
               db = (part(outer, 16) - b) / steps;
  rings.reserve(static_cast<std::size_t>(radius));
  // The colour is stored before stepping, so ring 1 is exactly the inner colour and ring R is one
  // step short of the outer. Red 0 to 100 over radius 4 gives 0, 25, 50, 75.
  for (std::int32_t ring = 1; ring <= radius; ++ring) {
    rings.push_back({ring, to_byte(r), to_byte(g), to_byte(b)});
    r += dr;
    g += dg;
    b += db;
  }
  return rings;
}

}  // namespace runora
