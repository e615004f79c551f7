#pragma once
// The distance a dog finished behind the dog in front, in the words race officials and the racing
// press use, from the time between them at 0.08 s a length. The one table of these words: the
// results window, the clipboard export, the print sheet and the result files all take it from here.
#include <cstdint>
#include <string>
#include <vector>

#include "timing/ranked_result.h"

namespace runora {

// The margin for a dog `behind_ms` milliseconds after the dog in front (UTF-8):
//   0 ms "dh" (dead heat), 1–9 "nse" (nose), 10–19 "sh" (short head), 20–29 "hd" (head),
//   30–39 "nk" (neck), 40–59 "½", 60–79 "¾", then quarter lengths from "1" (80 ms) through
//   "1¼", "1½", "1¾", "2" ... "3¾", and whole lengths from "4" (320 ms) on: "4", "5", ...
// A margin is the largest entry whose time the gap reaches, so a gap is never told as more than it
// is. A negative gap has no margin: the text is empty.
std::string margin_in_lengths(std::int32_t behind_ms);

// The margin of every row of a ranked result, in the rows' order: empty for the first timed row
// and for rows without a time (codes and "not set"); "dh" for a row marked dead heat with the row
// above; otherwise margin_in_lengths of its time minus the time of the timed row above it.
std::vector<std::string> margins_behind(const std::vector<RankedResultRow>& rows);

}  // namespace runora
