/*
 * Turns a recording's XML header into a HeatResult and then into result lines for export. Heading
 * texts are read by XPath, with a missing element reading as empty. Numeric fields pass range
 * checks that fall back to nothing or 0. The rows come from ranked_result_rows. result_lines walks
 * those rows once to attach status, box-delayed times and the gap to the nearest timed row above.
 * iso_start_time and shown_hundredths convert stored start texts and millisecond times for output.
 */
#include "results_out/heat_result.h"

#include "infra/whole_number.h"
#include "timing/margin_lengths.h"
#include "timing/ranked_result.h"

#include <algorithm>
#include <limits>

#include <pugixml.hpp>

namespace runora {
namespace {

// The text of the first element matching `xpath`, empty when there is none: a heading that is
// missing from an old or damaged header must not cost the whole result.
std::string element_text(const Cls_XML_header& header, const char* xpath) {
  return header.document().select_node(xpath).node().text().get();
}

std::optional<std::int32_t> whole_number(std::string_view text, std::int32_t low, std::int32_t high) {
  // Nothing comes back for text that does not parse or lies outside low..high; each caller picks
  // its own fallback.
  return parse_whole_number<std::int32_t>(text, {}, low, high).if_ok();
}

}  // namespace

std::string_view status_name(ResultStatus status) {
  switch (status) {
    case ResultStatus::Time:
      return "time";
    case ResultStatus::NoTime:
      return "no_time";
    case ResultStatus::Disqualified:
      return "disqualified";
    case ResultStatus::DidNotFinish:
      return "did_not_finish";
    case ResultStatus::NoRank:
      return "no_rank";
  }
  // Reached only for a value outside the named enumerators.
  return "no_time";
}

ResultStatus status_of(ResultKind kind) {
  switch (kind) {
    case ResultKind::Timed:
      return ResultStatus::Time;
    case ResultKind::DidNotFinish:
      return ResultStatus::DidNotFinish;
    case ResultKind::Disqualified:
      return ResultStatus::Disqualified;
    case ResultKind::NoRank:
      return ResultStatus::NoRank;
    case ResultKind::NotSet:
      break;
  }
  // NotSet breaks out of the switch and maps to NoTime.
  return ResultStatus::NoTime;
}

std::vector<ResultLine> result_lines(const HeatResult& result) {
  std::vector<ResultLine> lines;
  lines.reserve(result.rows.size());
  const RankedResultRow* in_front = nullptr;  // the nearest timed row above
  for (const RankedResultRow& row : result.rows) {
    ResultLine line;
    line.row = &row;
    line.status = status_of(row.kind);
    if (row.kind == ResultKind::Timed) {
      line.finish_ms = time_with_box_delay(row.time, result.box_delay);
      if (row.split_set) line.split_ms = time_with_box_delay(row.split, result.box_delay);
      // Untimed rows never move in_front, so a dog after an untimed row is measured against the
      // last timed one.
      if (in_front != nullptr) {
        // A dead heat is a dead heat whatever the clicked times say.
        const std::int64_t behind = row.dead_heat ? 0 : static_cast<std::int64_t>(row.time) - in_front->time;
        line.behind_ms = static_cast<std::int32_t>(std::max<std::int64_t>(behind, 0));
        line.margin = margin_in_lengths(*line.behind_ms);
      }
      in_front = &row;
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

std::optional<std::string> missing_result_elements(const Cls_XML_header& header) {
  static constexpr const char* kElements[] = {"dog_heat_time", "dog_split_time", "dog_name"};
  for (int box = 1; box <= 6; ++box) {
    for (const char* element : kElements) {
      const std::string xpath = "//box[@id='" + std::to_string(box) + "']/" + element;
      // Boxes are checked 1 to 6 and elements in list order, so the report names the lowest box's
      // first missing element.
      if (!header.document().select_node(xpath.c_str()).node()) return "box " + std::to_string(box) + " " + element;
    }
  }
  return std::nullopt;
}

std::int32_t stored_box_delay(const Cls_XML_header& header) {
  // A delay beyond a minute is no box delay; such a value is taken as damage, not as a time.
  return whole_number(element_text(header, "//runo_box_delay"), -60'000, 60'000).value_or(0);
}

HeatResult heat_result(const Cls_XML_header& header, const Compensations& compensations, std::string recording) {
  HeatResult result;
  result.recording = std::move(recording);
  result.event = element_text(header, "//runo_event");
  result.heat_id = element_text(header, "//runo_heat_ID");
  result.heat_name = element_text(header, "//runo_heat_name");
  result.heat_length = element_text(header, "//runo_heat_length");
  result.started = element_text(header, "//runo_start_datetime");
  // A heat that never started keeps a start of 0 and no start date.
  if (!result.started.empty())
    result.start_local = whole_number(element_text(header, "//runo_start_local_mill"), 0, 86'399'999);
  result.box_delay = compensations.box_delay;
  result.rows = ranked_result_rows(header, compensations);
  return result;
}

std::optional<std::string> iso_start_time(std::string_view started) {
  // dd.MM.yyyy HH:mm:ss
  if (started.size() != 19) return std::nullopt;
  static constexpr std::string_view kShape = "00.00.0000 00:00:00";
  for (std::size_t i = 0; i < kShape.size(); ++i) {
    const bool digit = started[i] >= '0' && started[i] <= '9';
    // A '0' position in the shape needs a digit and every other position needs the same separator,
    // so "01-05-2024 14:32:10" fails at index 2.
    if ((kShape[i] == '0') != digit) return std::nullopt;
    if (!digit && started[i] != kShape[i]) return std::nullopt;
  }
  // The shape check leaves only two-digit fields, which always fall inside 0..9999, so the
  // optional holds a value.
  auto number = [&](std::size_t at, std::size_t n) { return *whole_number(started.substr(at, n), 0, 9999); };
  const int day = number(0, 2), month = number(3, 2), hour = number(11, 2), minute = number(14, 2),
            second = number(17, 2);
  if (day < 1 || day > 31 || month < 1 || month > 12 || hour > 23 || minute > 59 || second > 59) return std::nullopt;
  std::string iso;
  // Reorders to year-month-day and copies the time as stored: "31.12.2023 23:59:59" becomes
  // "2023-12-31T23:59:59".
  iso.append(started.substr(6, 4)).append("-").append(started.substr(3, 2)).append("-").append(started.substr(0, 2));
  iso.append("T").append(started.substr(11, 8));
  return iso;
}

std::int64_t shown_hundredths(std::int32_t mill) {
  const std::int64_t magnitude = mill < 0 ? -static_cast<std::int64_t>(mill) : mill;
  std::int64_t q = magnitude / 10;
  const std::int64_t r = magnitude % 10;
  // Rounds the magnitude and then restores the sign, so halves go to the even hundredth: 1235
  // gives 124, 1245 gives 124, -1235 gives -124.
  if (r > 5 || (r == 5 && q % 2 == 1)) ++q;
  return mill < 0 ? -q : q;
}

}  // namespace runora
