#pragma once
// The ranked result of a heat as every view shows it: the results window, the print sheet, the
// clipboard export and the command-line tool all take their rows from ranked_result_rows.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "recording/xml_header.h"
#include "timing/compensations.h"
#include "timing/result_array.h"

namespace runora {

// What a goal time stands for.
enum class ResultKind {
  Timed,         // a time below 888886
  DidNotFinish,  // 888886, "DNF"
  Disqualified,  // 888887, "DSQ"
  NoRank,        // 888888, "No Rnk" / "No time"
  NotSet,        // 999999 (no time clicked) and any other code
};

ResultKind result_kind(std::int32_t time);

struct RankedResultRow {
  std::int16_t position = 0;  // display row, 1 to 6
  std::int16_t rank = 0;      // competition rank (1, 2, 2, 4); 0 when the row shows "---"
  std::string rank_text;      // "1", "2", ... or "---"
  std::int16_t box = 0;
  std::string dog;
  std::int32_t time = time_code::not_set;   // stored goal time or code, box delay not included
  std::int32_t split = time_code::not_set;  // stored split time or code, box delay not included
  std::int32_t click = 0;
  bool dead_heat = false;  // shows the dead-heat marker; shares the rank of the row above
  ResultKind kind = ResultKind::NotSet;
  bool split_set = false;  // the split is a time
  std::string time_text;   // "29,87" with the box delay, or "---,---", "DSQ", "DNF"
  std::string split_text;  // "12,34" with the box delay, "00,00" when not set, "---,---" without a time
  // How the goal time was read when not by a plain click on a frame ("dog_heat_reading":
  // "interpolated", "interpolated row time"); empty for a click. Filled from a header only.
  std::string reading;
};

// Rows of a sorted result array with ranks and texts. Ranking: every row counts; a row marked dead
// heat repeats the rank of the row above (a first row marked dead heat has nobody to share with and
// takes rank 1). Rows without a time show "---" as rank.
std::vector<RankedResultRow> ranked_result_rows(const ResultArray& sorted, const Compensations& compensations);

// Loads and sorts the header's result array (failures reported as Load_Result_Array does), then ranks it.
std::vector<RankedResultRow> ranked_result_rows(const Cls_XML_header& header, const Compensations& compensations);

// The box-delay label: "Box delay = 120ms"; nothing (the label is hidden) when the delay is below 1.
std::optional<std::string> box_delay_label_text(std::int32_t box_delay);

// A stored time with the box delay added, held in the range of the stored times so that a huge
// delay can never wrap a time round to a negative one. Every view adds the delay through this.
std::int32_t time_with_box_delay(std::int32_t time, std::int32_t box_delay);

}  // namespace runora
