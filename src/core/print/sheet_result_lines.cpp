#include "print/sheet_result_lines.h"

#include <algorithm>
#include <limits>

#include "infra/blank_trim.h"
#include "timing/display_mill_time.h"
#include "timing/ranked_result.h"
#include "timing/time_codes.h"

namespace runora {
namespace {

// The time texts are padded with spaces for the screen's columns; the sheet sets them by itself.
std::string trimmed(const std::string& text) { return std::string(trim_blanks(text, Blanks::spaces_and_tabs)); }

// Length in bytes of the UTF-8 character starting at text[i]; 1 for a byte that starts none.
std::size_t character_length(const std::string& text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
  if (i + length > text.size()) return 1;
  for (std::size_t k = 1; k < length; ++k)
    if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 1;
  return length;
}

}  // namespace

std::string sheet_finish_text(std::int32_t time, std::int32_t box_delay) {
  switch (result_kind(time)) {
    case ResultKind::Timed:
      return trimmed(Display_Mill_Time(time_with_box_delay(time, box_delay), false));
    case ResultKind::NoRank:
      return "Notime";
    case ResultKind::Disqualified:
      return "DSQ";
    case ResultKind::DidNotFinish:
      return "DNF";
    case ResultKind::NotSet:
      break;
  }
  return {};
}

std::string sheet_split_text(std::int32_t split, std::int32_t box_delay) {
  if (time_code::is_code(split)) return "00,00";
  return trimmed(Display_Mill_Time(time_with_box_delay(split, box_delay), false));
}

std::vector<SheetResultLine> sheet_result_lines(const std::vector<RankedResultRow>& rows, std::int32_t box_delay) {
  std::vector<SheetResultLine> lines;
  int rank = 0;
  for (const RankedResultRow& row : rows) {
    // A first entry marked dead heat has nobody to share a rank with: it is still first.
    if (!row.dead_heat || rank == 0) ++rank;
    if (row.kind == ResultKind::NotSet) continue;
    SheetResultLine line;
    line.text = std::to_string(rank) + "  " + std::to_string(row.box) + "  " + fit_to_characters(row.dog, kSheetNameColumn) +
                " " + sheet_split_text(row.split, box_delay) + " " + sheet_finish_text(row.time, box_delay);
    if (row.dead_heat) line.text += " Dead heat";
    line.dead_heat = row.dead_heat;
    lines.push_back(std::move(line));
  }
  return lines;
}

std::string fit_to_characters(const std::string& text, std::size_t count) {
  std::size_t i = 0;
  std::size_t characters = 0;
  while (i < text.size() && characters < count) {
    i += character_length(text, i);
    ++characters;
  }
  return text.substr(0, i) + std::string(count - characters, ' ');
}

}  // namespace runora
