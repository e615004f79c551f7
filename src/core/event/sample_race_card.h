#pragma once
// A small race card for the track simulator: a few heats of six named dogs, so that a heat run on
// the simulated track carries event, heat and dog names without anyone typing them.
#include <string_view>

namespace runora {

class EventDocument;

inline constexpr std::string_view kSample_event_name = "Simulator Cup";
inline constexpr int kSample_heats = 6;

// Builds the empty race card (created at `created_at`) and fills the event name, the day and heats
// 1 to kSample_heats: name, start time, length and the dogs of boxes 1 to 6, every dog once.
void fill_sample_race_card(EventDocument& doc, std::string_view created_at, std::string_view event_day);

}  // namespace runora
