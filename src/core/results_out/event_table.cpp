/*
 * Builds a race day's table from one folder. Each .xw3 file's header becomes a HeatResult carrying
 * that recording's own box delay, and failures are kept as file name and reason. event_groups then
 * groups the heats by event and sorts groups and heats into running order. The groups point into
 * the table's heats vector, so the table must outlive them and its heats must stay unchanged
 * meanwhile.
 */
#include "results_out/event_table.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <tuple>

#include "infra/blank_trim.h"
#include "infra/whole_number.h"
#include "results_out/recording_header_reader.h"

namespace runora {
namespace {

bool has_recording_suffix(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  // Lower-casing lets ".XW3" match; each char passes through unsigned char because std::tolower is
  // undefined for negative values.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".xw3";
}

// Running-order key of a heat: started heats first, by heat number (numbers before other texts),
// then by the moment of the start.
struct HeatOrder {
  bool never_started = true;
  bool heat_not_a_number = true;
  long long heat_number = 0;
  std::string heat_text;
  std::string start;  // ISO text, sorts as time

  // Order of comparison: numeric IDs before others, then number, then text, then started before
  // never started, then start text. So "2" precedes "10", which text order would reverse.
  auto tie() const { return std::tie(heat_not_a_number, heat_number, heat_text, never_started, start); }
};

HeatOrder order_of(const HeatResult& h) {
  HeatOrder o;
  const auto iso = iso_start_time(h.started);
  o.never_started = !iso.has_value();
  o.start = iso.value_or(std::string());
  const std::string_view id = trim_blanks(h.heat_id, Blanks::spaces_and_tabs);
  const auto n = parse_whole_number<long long>(id, {});
  o.heat_not_a_number = !n.ok();
  // An ID that is not a whole number gets 0 and is ordered by its text among the other
  // non-numbers.
  o.heat_number = o.heat_not_a_number ? 0 : n.value;
  o.heat_text = std::string(id);
  return o;
}

}  // namespace

RecordingResult read_recording_result(const std::string& path) {
  RecordingResult out;
  Cls_XML_header header;
  if (auto problem = read_recording_header(path, header)) {
    out.problem = std::move(*problem);
    return out;
  }
  if (auto missing = missing_result_elements(header)) {
    out.problem = "not a heat recording (the header has no " + *missing + ")";
    return out;
  }
  // Only box_delay comes from the recording; the other Compensations members keep their defaults.
  Compensations stored;
  stored.box_delay = stored_box_delay(header);
  out.result = heat_result(header, stored, std::filesystem::path(path).filename().string());
  return out;
}

EventTable collect_event_table(const std::string& folder) {
  EventTable table;
  table.folder = folder;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (has_recording_suffix(entry.path())) files.push_back(entry.path());
  }
  // Sorting makes the result independent of the order in which the directory lists its entries.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    RecordingResult r = read_recording_result(file.string());
    if (r.result) table.heats.push_back(std::move(*r.result));
    else table.unreadable.push_back({file.filename().string(), std::move(r.problem)});
  }
  return table;
}

std::vector<EventGroup> event_groups(const EventTable& table) {
  std::map<std::string, EventGroup> by_event;
  for (const HeatResult& h : table.heats) {
    // std::map keys the events by name, so groups leave this pass in name order before the
    // start-time sort.
    EventGroup& g = by_event[h.event];
    g.event = h.event;
    g.heats.push_back(&h);
  }
  std::vector<EventGroup> groups;
  for (auto& [name, group] : by_event) {
    // Stable, so heats with equal keys keep their file-name order; order_of is recomputed for
    // every comparison.
    std::stable_sort(group.heats.begin(), group.heats.end(),
                     [](const HeatResult* a, const HeatResult* b) { return order_of(*a).tie() < order_of(*b).tie(); });
    groups.push_back(std::move(group));
  }
  // Events in the order the day ran them: by their earliest start; events never started last.
  auto first_start = [](const EventGroup& g) {
    std::string first;
    for (const HeatResult* h : g.heats) {
      const auto iso = iso_start_time(h->started);
      if (iso && (first.empty() || *iso < first)) first = *iso;
    }
    // The fixed-width ISO text sorts in time order. false sorts before true, so events with any
    // started heat come first, and ties go by event name.
    return std::make_tuple(first.empty(), first, g.event);
  };
  std::stable_sort(groups.begin(), groups.end(),
                   [&](const EventGroup& a, const EventGroup& b) { return first_start(a) < first_start(b); });
  return groups;
}

}  // namespace runora
