/*
 * Builds the rows every view shows from a sorted result array. Each time is classified by its
 * code, and ranks follow display order, with a dead heat repeating the rank above. Split and goal
 * texts get the box delay through a saturating sum. The header overload first loads and sorts the
 * array, then attaches how each timed box in 1 to 8 was read.
 */
#include "timing/ranked_result.h"

#include <algorithm>
#include <limits>

#include "timing/display_mill_time.h"

namespace runora {
ResultKind result_kind(std::int32_t time) {
  switch (time) {
    case time_code::did_not_finish:
      return ResultKind::DidNotFinish;
    case time_code::disqualified:
      return ResultKind::Disqualified;
    case time_code::no_rank:
      return ResultKind::NoRank;
    default:
      // Any value time_code::is_code accepts, other than the three codes named above, becomes
      // NotSet.
      return time_code::is_code(time) ? ResultKind::NotSet : ResultKind::Timed;
  }
}

std::vector<RankedResultRow> ranked_result_rows(const ResultArray& sorted, const Compensations& compensations) {
  std::vector<RankedResultRow> out;
  out.reserve(ResultArray::kRows);
  std::int16_t k = 0;
  std::int16_t r = 0;
  for (const Result_Row& row : sorted.rows()) {
    ++k;
    RankedResultRow line;
    line.position = k;
    line.box = row.Box;
    line.dog = row.Dog;
    line.time = row.Time;
    line.split = row.Split;
    line.click = row.Click;
    line.dead_heat = row.DeadHeat;
    line.kind = result_kind(row.Time);
    line.split_set = !time_code::is_code(row.Split);

    // r keeps the rank of the last row not marked dead heat. For example, rows 1 to 4 with only
    // row 3 marked get ranks 1, 2, 2, 4. A first row marked dead heat still gets 1 because r is 0.
    if (!row.DeadHeat || r == 0) r = k;
    line.rank = r;
    line.split_text = line.split_set ? Display_Mill_Time(time_with_box_delay(row.Split, compensations.box_delay), true)
                                     : std::string("00,00");
    if (line.kind == ResultKind::Timed) {
      line.time_text = Display_Mill_Time(time_with_box_delay(row.Time, compensations.box_delay), true);
      line.rank_text = std::to_string(r);
    } else {
      // Untimed rows have already moved k and r. Only their shown rank is cleared, and the split
      // text set above is replaced.
      line.rank = 0;
      line.rank_text = "---";
      line.split_text = "---,---";
      line.time_text = line.kind == ResultKind::Disqualified   ? "DSQ"
                       : line.kind == ResultKind::DidNotFinish ? "DNF"
                                                               : "---,---";
    }
    out.push_back(std::move(line));
  }
  return out;
}

std::vector<RankedResultRow> ranked_result_rows(const Cls_XML_header& header, const Compensations& compensations) {
  ResultArray result;
  result.Load_Result_Array(header);
  result.Sort_Result_Array();
  std::vector<RankedResultRow> rows = ranked_result_rows(result, compensations);
  for (RankedResultRow& row : rows) {
    if (row.box < 1 || row.box > 8 || row.kind != ResultKind::Timed) continue;
    try {
      row.reading = header.Runo_reading(row.box, false);
    } catch (const std::exception&) {
      // A header without the box has no mark to show; the time itself was read above.
    }
  }
  return rows;
}

std::int32_t time_with_box_delay(std::int32_t time, std::int32_t box_delay) {
  // Summed in 64 bits, so 2147483000 + 1000 is held at 2147483647 instead of wrapping.
  const std::int64_t sum = static_cast<std::int64_t>(time) + box_delay;
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::optional<std::string> box_delay_label_text(std::int32_t box_delay) {
  if (box_delay < 1) return std::nullopt;
  return "Box delay = " + std::to_string(box_delay) + "ms";
}

}  // namespace runora
