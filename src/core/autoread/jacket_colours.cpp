#include "autoread/jacket_colours.h"

#include <algorithm>

namespace runora {

namespace {

// Shares of the jacket-coloured pixels a decision needs. A plain jacket must hold a clear majority;
// the banded jacket of box 6 shows both white and black, each a good part of it, so a white jacket
// with a few shadowed pixels or a black one with a few glints does not pass for it.
constexpr double kPlainMajority = 0.65;
constexpr double kBandedEach = 0.25;
constexpr double kBandedTogether = 0.75;
// In fields: the share of the black columns that also show bright bands from which the jacket is
// box 6's, and below which it is box 4's; between them it is not told.
constexpr double kBandedColumns = 0.5;
constexpr double kBlackColumns = 0.15;

}  // namespace

JacketPixel classify_jacket_pixel(Bgr pixel, Bgr track) {
  const int b = pixel.blue;
  const int g = pixel.green;
  const int r = pixel.red;
  const int lum = b + g + r;  // three times the brightness
  const int track_lum = track.blue + track.green + track.red;
  const int spread = std::max({b, g, r}) - std::min({b, g, r});
  // Black: far darker than the sand, darker than the darkest coat (dark brindle is about a third
  // of the sand's brightness).
  if (lum * 100 < track_lum * 22 && lum < 3 * 45) return JacketPixel::black;
  // White: much brighter than the sand and without colour; the white-and-fawn coat is a little
  // less bright and clearly warmer.
  if (lum * 100 > track_lum * 130 && lum > 3 * 150 && spread * 100 < lum * 10 / 3) return JacketPixel::white;
  if (r > 60 && r * 10 > g * 25 && r * 10 > b * 25) return JacketPixel::red;
  if (r > 100 && g * 2 > r && g * 100 < r * 95 && b * 10 < r * 3) return JacketPixel::orange;
  if (b > 80 && b > 2 * r && b * 10 > g * 13) return JacketPixel::blue;
  return JacketPixel::none;
}

JacketVotes& JacketVotes::operator+=(const JacketVotes& other) {
  for (std::size_t i = 0; i < count.size(); ++i) count[i] += other.count[i];
  body += other.body;
  black_columns += other.black_columns;
  banded_columns += other.banded_columns;
  return *this;
}

JacketDecision decide_jacket(const JacketVotes& votes, std::int32_t min_jacket_pixels) {
  const std::int32_t white = votes.of(JacketPixel::white);
  const std::int32_t black = votes.of(JacketPixel::black);
  std::int32_t jacket = 0;
  for (std::size_t i = 1; i < votes.count.size(); ++i) jacket += votes.count[i];
  if (jacket < std::max(1, min_jacket_pixels)) return {0, 0.0, "jacket not seen"};
  const double total = static_cast<double>(jacket);
  if (white >= kBandedEach * total && black >= kBandedEach * total &&
      white + black >= kBandedTogether * total)
    return {6, (white + black) / total, ""};
  static constexpr int kBoxOf[] = {0, 1, 2, 3, 4, 5};  // red, blue, white, black, orange
  std::size_t best = 1;
  for (std::size_t i = 2; i < votes.count.size(); ++i)
    if (votes.count[i] > votes.count[best]) best = i;
  const double share = votes.count[best] / total;
  if (share < kPlainMajority) return {0, share, "jacket colours mixed"};
  if (kBoxOf[best] == 4 && votes.black_columns > 0) {
    const double banded = static_cast<double>(votes.banded_columns) / votes.black_columns;
    if (banded >= kBandedColumns) return {6, banded, ""};
    if (banded > kBlackColumns) return {0, share, "black or banded jacket"};
  }
  return {kBoxOf[best], share, ""};
}

}  // namespace runora
