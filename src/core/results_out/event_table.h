#pragma once
// The table of a race day: every recording of a folder read into its heat result, grouped by
// event and put in running order. Files that cannot be read are listed with the reason and the
// collection goes on.
#include <string>
#include <vector>

#include "results_out/heat_result.h"

namespace runora {

struct UnreadableRecording {
  std::string recording;  // file name
  std::string reason;
};

struct EventTable {
  std::string folder;
  std::vector<HeatResult> heats;  // in file-name order as collected
  std::vector<UnreadableRecording> unreadable;
};

struct EventGroup {
  std::string event;
  std::vector<const HeatResult*> heats;  // running order
};

// Reads the header of every ".xw3" file (any letter case) directly in `folder`; each heat's times
// carry the box delay stored in its own recording. Throws std::filesystem::filesystem_error when
// the folder itself cannot be listed.
EventTable collect_event_table(const std::string& folder);

// The heat result of one recording with its stored box delay, or the reason it cannot be read.
struct RecordingResult {
  std::optional<HeatResult> result;
  std::string problem;
};
RecordingResult read_recording_result(const std::string& path);

// Groups in the order of their first heat's start; inside a group by heat number (numbers before
// other texts), then by start date and time. Heats that never started come after those that did.
std::vector<EventGroup> event_groups(const EventTable& table);

}  // namespace runora
