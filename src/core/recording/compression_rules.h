#pragma once
// The rules by which a recording's JPEG data area is sized and a frame's quality is lowered until
// its stream fits: pure arithmetic, kept apart from the file and the codec so each rule is testable.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace runora {

// Lowest quality the codec accepts; tried once when the reduction rule has stopped changing.
inline constexpr std::int32_t kLowestJpegQuality = 1;

// Whole number nearest to x, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
std::int64_t round_half_even(double x);

// The next quality after q: q * 0.85, rounded half to even (80 -> 68 -> 58 ... -> 3 -> 3).
std::int32_t next_quality(std::int32_t quality);

// Positions (1-based) of the test compressions for a heat window of n frames: n - 1, n / 2 rounded
// half to even, 2. A window of fewer than two frames is sized from the frames it has, so positions
// outside 1..n become 1; an empty window has none.
std::vector<std::int32_t> sizing_positions(std::int32_t frame_count);

// Data area D from the largest test compression: plus 5500 bytes, down to a multiple of 1000.
std::int32_t data_area_size_for(std::int32_t largest_compressed_size);

// Outcome of lowering the quality of one frame until its stream fits into D bytes.
struct QualityLoopOutcome {
  bool fits = false;            // a stream of at most D bytes was produced
  std::int32_t quality = 0;     // quality of that stream; the last one tried when nothing fit
  std::int32_t size = 0;        // its length; 0 when nothing fit
  std::int32_t attempts = 0;    // compressions run
};

// One compression at a quality: the stream's length, or nothing when the codec failed.
using CompressAt = std::function<std::optional<std::int32_t>(std::int32_t quality)>;

// Tries base, then next_quality(...) until a stream fits. When the rule stops changing the quality
// (at 3) one last attempt is made at the codec's lowest quality; if that does not fit either, or
// the codec keeps failing, the loop ends with fits == false, so it always ends. A failed attempt
// counts as not fitting: the stream of an earlier frame must never be stored as this one.
QualityLoopOutcome run_quality_loop(std::int32_t base_quality, std::int32_t data_area_size, const CompressAt& compress);

}  // namespace runora
