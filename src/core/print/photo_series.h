#pragma once
// Which dogs a goal (or split) photo series shows: the ranked entries in order, up to the first
// one without a finish time (split photos: without a split time). A disqualified or unfinished
// dog has no photo of its own, and nor does anyone ranked after it.
#include <cstdint>
#include <vector>

#include "timing/ranked_result.h"

namespace runora {

struct SeriesEntry {
  int rank = 0;           // entry number in the ranked result, 1 to 6, as the caption prints it
  std::int16_t box = 0;
};

std::vector<SeriesEntry> photo_series_entries(const std::vector<RankedResultRow>& rows, bool split);

}  // namespace runora
