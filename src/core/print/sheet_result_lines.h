#pragma once
// The result table of the photo-finish sheet: its heading and one line per ranked dog, in the
// fixed-width columns the table is printed in. The sheet counts ranks densely (two dogs in a dead
// heat for second place are both 2 and the next dog is 3), unlike the results window.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "timing/ranked_result.h"

namespace runora {

inline constexpr const char* kSheetTableHeading = "  Dog Name                        Split Time";
inline constexpr std::size_t kSheetNameColumn = 27;

struct SheetResultLine {
  std::string text;
  bool dead_heat = false;  // printed in italics
};

// The finish time with the box delay as the sheet prints it ("00:29,87"), or "Notime", "DSQ", "DNF"
// for the codes; empty for a box without a time (such a box has no line).
std::string sheet_finish_text(std::int32_t time, std::int32_t box_delay);
// The split time with the box delay ("00:12,34"), or "00,00" when the box has no split time.
std::string sheet_split_text(std::int32_t split, std::int32_t box_delay);

// One line per entry of the sorted rows that has a finish time or a code: rank, two blanks, box,
// two blanks, name cut or padded to 27 characters, blank, split, blank, finish; " Dead heat"
// appended for a dead-heat entry.
std::vector<SheetResultLine> sheet_result_lines(const std::vector<RankedResultRow>& rows, std::int32_t box_delay);

// The text cut or padded with blanks to `count` characters (UTF-8 characters, not bytes; a byte
// that does not start a valid character counts as one).
std::string fit_to_characters(const std::string& text, std::size_t count);

}  // namespace runora
