/*
 * Turns ranked rows into series entries, stopping at the first row that is not timed (or, for
 * split photos, has no split).
 */
#include "print/photo_series.h"

namespace runora {

std::vector<SeriesEntry> photo_series_entries(const std::vector<RankedResultRow>& rows, bool split) {
  std::vector<SeriesEntry> entries;
  int entry = 0;
  for (const RankedResultRow& row : rows) {
    // Counted before the checks, so each entry's rank is its row's 1-based position in rows.
    ++entry;
    if (row.kind != ResultKind::Timed) break;
    if (split && !row.split_set) break;
    entries.push_back({entry, row.box});
  }
  return entries;
}

}  // namespace runora
