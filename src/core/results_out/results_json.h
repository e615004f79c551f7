#pragma once
// The results file of a heat and the event table as JSON: the one JSON form of a result, written
// beside every recording, served by the live board and printed by runora-xw3. The layout is
// described in docs/results-json.md; a reader checks "format" and "version".
#include <string>
#include <string_view>

#include "results_out/event_table.h"
#include "results_out/heat_result.h"
#include "results_out/json_text.h"

namespace runora {

inline constexpr std::string_view kHeatResultsFormat = "runora-heat-results";
inline constexpr std::string_view kEventResultsFormat = "runora-event-results";
inline constexpr std::string_view kHeatStateFormat = "runora-heat-state";
// Raised when a member changes meaning or goes away; new members do not raise it.
inline constexpr int kResultsFormatVersion = 1;

std::string heat_results_json(const HeatResult& result, JsonLayout layout);

std::string event_results_json(const EventTable& table, JsonLayout layout);

// A heat's start or finish as the live board announces it: the heat's heading and `state`
// ("started" or "finished").
std::string heat_state_json(const HeatResult& heading, std::string_view state);

}  // namespace runora
