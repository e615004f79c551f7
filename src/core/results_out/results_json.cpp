/*
 * Builds the three JSON documents (heat results, event results, heat state) with one JsonWriter
 * each. Every document starts with "format" and "version", and each heat shares write_heading, so
 * a heat looks the same inside the event document as in its own file. Every begin_object or
 * begin_array here is matched by its end call in the same function, which the writer relies on.
 */
#include "results_out/results_json.h"

namespace runora {
namespace {

void write_heading(JsonWriter& w, const HeatResult& r) {
  w.member("recording", r.recording);
  w.member("event", r.event);
  w.begin_object("heat");
  w.member("id", r.heat_id);
  w.member("name", r.heat_name);
  w.member("length", r.heat_length);
  w.end_object();
  w.member("started", r.started);
  // Null when the started text has no ISO form; "started" keeps the text as recorded.
  w.member_or_null("started_iso", iso_start_time(r.started));
  w.member("box_delay_ms", r.box_delay);
}

void write_results(JsonWriter& w, const HeatResult& r) {
  w.begin_array("results");
  for (const ResultLine& line : result_lines(r)) {
    const RankedResultRow& row = *line.row;
    w.begin_object();
    // Cast to 32 bits to pick the integer overload of member.
    w.member("position", static_cast<std::int32_t>(row.position));
    // A rank of zero or less is written as null; rank_text still carries the shown text.
    w.member_or_null("rank", row.rank > 0 ? std::optional<std::int32_t>(row.rank) : std::nullopt);
    w.member("rank_text", row.rank_text);
    w.member("box", static_cast<std::int32_t>(row.box));
    w.member("dog", row.dog);
    w.member("status", status_name(line.status));
    w.member_or_null("finish_ms", line.finish_ms);
    w.member("finish_text", row.time_text);
    w.member_or_null("split_ms", line.split_ms);
    w.member("split_text", row.split_text);
    w.member("dead_heat", row.dead_heat);
    w.member_or_null("behind_ms", line.behind_ms);
    // Margin is a missing-or-text value, so a heat without margins gives null rather than an empty
    // string.
    w.member_or_null("margin", line.margin);
    w.end_object();
  }
  w.end_array();
}

}  // namespace

std::string heat_results_json(const HeatResult& result, JsonLayout layout) {
  JsonWriter w(layout);
  w.begin_object();
  w.member("format", kHeatResultsFormat);
  w.member("version", kResultsFormatVersion);
  write_heading(w, result);
  write_results(w, result);
  w.end_object();
  return w.text();
}

std::string event_results_json(const EventTable& table, JsonLayout layout) {
  JsonWriter w(layout);
  w.begin_object();
  w.member("format", kEventResultsFormat);
  w.member("version", kResultsFormatVersion);
  w.member("folder", table.folder);
  w.begin_array("events");
  for (const EventGroup& group : event_groups(table)) {
    w.begin_object();
    w.member("event", group.event);
    w.begin_array("heats");
    for (const HeatResult* heat : group.heats) {
      w.begin_object();
      write_heading(w, *heat);
      write_results(w, *heat);
      w.end_object();
    }
    w.end_array();
    w.end_object();
  }
  w.end_array();
  // Unreadable recordings follow the events, each with the reason its reader returned.
  w.begin_array("unreadable");
  for (const UnreadableRecording& u : table.unreadable) {
    w.begin_object();
    w.member("recording", u.recording);
    w.member("reason", u.reason);
    w.end_object();
  }
  w.end_array();
  w.end_object();
  return w.text();
}

std::string heat_state_json(const HeatResult& heading, std::string_view state) {
  // Always compact and without a results array: only the heading and the state.
  JsonWriter w(JsonLayout::Compact);
  w.begin_object();
  w.member("format", kHeatStateFormat);
  w.member("version", kResultsFormatVersion);
  w.member("state", state);
  write_heading(w, heading);
  w.end_object();
  return w.text();
}

}  // namespace runora
