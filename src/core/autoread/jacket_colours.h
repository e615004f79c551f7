#pragma once
// Which box's racing jacket a pixel of a dog's body shows: 1 red, 2 blue, 3 white, 4 black,
// 5 orange; box 6 (white with black bands) shows as white and black pixels together. A pixel is
// judged against the empty track behind it, so a jacket in the shade or in the afternoon sun reads
// the same, and against the greyhound coats (fawn, red fawn, brindle, blue, white and fawn, dark
// brindle), which must not pass for a jacket.
#include <array>
#include <cstdint>

#include "capture/bgr.h"

namespace runora {

enum class JacketPixel : std::uint8_t { none, red, blue, white, black, orange };

// `track` is the empty track at that spot under the picture's light.
JacketPixel classify_jacket_pixel(Bgr pixel, Bgr track);

// Pixels of each kind counted over a dog's body.
struct JacketVotes {
  std::array<std::int32_t, 6> count{};  // indexed by JacketPixel
  std::int32_t body = 0;                // body pixels looked at (any colour)
  // In a field the colours are mixed with the other field's, so the white of a banded jacket may
  // not read as white there; its bands still show as bright and black pixels in the same column of
  // the body. A black jacket on a pale dog shows the two in different columns: the coat before the
  // jacket, the jacket behind. Counted over the columns looked at in fields: columns with black
  // pixels, and those of them with pixels far brighter than the sand too.
  std::int32_t black_columns = 0;
  std::int32_t banded_columns = 0;

  void add(JacketPixel p) { ++count[static_cast<std::size_t>(p)]; }
  std::int32_t of(JacketPixel p) const { return count[static_cast<std::size_t>(p)]; }
  JacketVotes& operator+=(const JacketVotes& other);
};

struct JacketDecision {
  int box = 0;              // 1 to 6; 0 when the jacket cannot be told
  double share = 0.0;       // how much of the jacket-coloured body speaks for that box, 0 to 1
  const char* why = "";     // when box is 0
};

// The box whose jacket the votes show. Declines (box 0) when too few body pixels are jacket-coloured
// (`min_jacket_pixels`), or when no box holds a clear majority of them.
JacketDecision decide_jacket(const JacketVotes& votes, std::int32_t min_jacket_pixels);

}  // namespace runora
