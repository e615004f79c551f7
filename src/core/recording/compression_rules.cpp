/*
 * Sizes a recording's JPEG data area from test compressions and lowers one frame's quality until
 * its stream fits. The codec is reached only through the CompressAt callback, so the order of
 * attempts can be traced and tested without it.
 */
#include "recording/compression_rules.h"

#include <cmath>

namespace runora {

// std::nearbyint follows the current rounding mode, which is round-to-nearest-even by default, so
// 2.5 gives 2 and 3.5 gives 4.
std::int64_t round_half_even(double x) { return static_cast<std::int64_t>(std::nearbyint(x)); }

std::int32_t next_quality(std::int32_t quality) {
  return static_cast<std::int32_t>(round_half_even(static_cast<double>(quality) * 0.85));
}

std::vector<std::int32_t> sizing_positions(std::int32_t frame_count) {
  if (frame_count <= 0) return {};
  // For n = 10 the positions are 9, 5 and 2. For n = 1 they are 0, 0 (0.5 rounds to 0) and 2; all
  // three fall outside 1..1 and become 1.
  const std::int32_t wanted[3] = {frame_count - 1,
                                  static_cast<std::int32_t>(round_half_even(static_cast<double>(frame_count) / 2.0)),
                                  2};
  std::vector<std::int32_t> positions;
  for (const std::int32_t p : wanted) positions.push_back(p >= 1 && p <= frame_count ? p : 1);
  return positions;
}

std::int32_t data_area_size_for(std::int32_t largest_compressed_size) {
  const std::int64_t with_margin = static_cast<std::int64_t>(largest_compressed_size) + 5500;
  // Integer division truncates, so 12345 + 5500 = 17845 becomes 17000.
  return static_cast<std::int32_t>(with_margin / 1000 * 1000);
}

QualityLoopOutcome run_quality_loop(std::int32_t base_quality, std::int32_t data_area_size, const CompressAt& compress) {
  QualityLoopOutcome outcome;
  std::int32_t quality = base_quality;
  bool last_resort_tried = false;
  for (;;) {
    ++outcome.attempts;
    outcome.quality = quality;
    const std::optional<std::int32_t> size = compress(quality);
    if (size && *size >= 0 && *size <= data_area_size) {
      outcome.fits = true;
      outcome.size = *size;
      return outcome;
    }
    // From 3, 3 * 0.85 = 2.55 rounds back to 3, so next is not below quality and the last-resort
    // branch takes over.
    const std::int32_t next = next_quality(quality);
    if (next < quality && next >= kLowestJpegQuality) {
      quality = next;
    } else if (!last_resort_tried && quality > kLowestJpegQuality) {
      last_resort_tried = true;
      quality = kLowestJpegQuality;
    } else {
      outcome.size = 0;
      return outcome;
    }
  }
}

}  // namespace runora
