#pragma once
// One heat's result as other systems receive it: the heading of the recording and one line per
// box, each line taken from ranked_result_rows (the rows every view of the program shows) with the
// few values a file needs beyond the screen texts: times in milliseconds, a status word, and the
// margin to the dog in front.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "recording/xml_header.h"
#include "timing/compensations.h"
#include "timing/ranked_result.h"

namespace runora {

// What a box's finish says, as files name it.
enum class ResultStatus { Time, NoTime, Disqualified, DidNotFinish, NoRank };

// "time", "no_time", "disqualified", "did_not_finish", "no_rank".
std::string_view status_name(ResultStatus status);
ResultStatus status_of(ResultKind kind);

struct HeatResult {
  std::string recording;  // file name of the recording, without its folder
  std::string event;
  std::string heat_id;
  std::string heat_name;
  std::string heat_length;
  std::string started;                       // "dd.MM.yyyy HH:mm:ss" as the header stores it, or empty
  std::optional<std::int32_t> start_local;   // milliseconds since local midnight, when the heat started
  std::int32_t box_delay = 0;                // added to every time and split below
  std::vector<RankedResultRow> rows;         // ranked_result_rows, in rank order
};

// One result line: the ranked row and what follows from it.
struct ResultLine {
  const RankedResultRow* row = nullptr;
  ResultStatus status = ResultStatus::NoTime;
  std::optional<std::int32_t> finish_ms;  // shown time in ms (box delay included) for a timed dog
  std::optional<std::int32_t> split_ms;   // shown split in ms for a timed dog with a split
  // Time behind the nearest timed dog ranked in front (0 in a dead heat); none for the leader and
  // for dogs without a time.
  std::optional<std::int32_t> behind_ms;
  std::optional<std::string> margin;      // the behind time told in lengths, where known
};

std::vector<ResultLine> result_lines(const HeatResult& result);

// The result of a recording's header: heading texts (a missing element reads as empty) and the
// ranked rows with the given box delay. The header must hold the six boxes' result elements
// (see missing_result_elements).
HeatResult heat_result(const Cls_XML_header& header, const Compensations& compensations, std::string recording);

// The first element a result needs that the header lacks ("box 3 dog_heat_time"), or nothing.
std::optional<std::string> missing_result_elements(const Cls_XML_header& header);

// The recording's own box delay ("runo_box_delay"); 0 when missing or not a sensible number.
std::int32_t stored_box_delay(const Cls_XML_header& header);

// "2024-05-01T14:32:10" for a stored "01.05.2024 14:32:10"; nothing for any other text.
std::optional<std::string> iso_start_time(std::string_view started);

// Hundredths of a second as the time texts round them (halves to even).
std::int64_t shown_hundredths(std::int32_t mill);

}  // namespace runora
