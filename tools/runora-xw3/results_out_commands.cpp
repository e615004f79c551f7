// results --json/--csv and event: results as other systems read them.
#include <filesystem>
#include <iostream>
#include <system_error>

#include "results_out/event_table.h"
#include "results_out/results_csv.h"
#include "results_out/results_json.h"
#include "tool_status.h"

namespace runora::xw3tool {

namespace {

// Plain CSV for programs: comma between fields, decimal point, no byte order mark.
const CsvStyle kPlainCsv{};

// Each event group holds pointers to heats, so the table must outlive the loop. Each heat gets one
// line with its id, its name only when set, its start time or "-" when none is stored, and the
// recording name. Its ranked rows follow, indented, with fields separated by tabs.
void print_event_text(const EventTable& table) {
  for (const EventGroup& group : event_groups(table)) {
    std::cout << "Event: " << group.event << '\n';
    for (const HeatResult* heat : group.heats) {
      std::cout << "  Heat " << heat->heat_id;
      if (!heat->heat_name.empty()) std::cout << "  " << heat->heat_name;
      std::cout << "  started " << (heat->started.empty() ? "-" : heat->started) << "  (" << heat->recording << ")\n";
      for (const RankedResultRow& row : heat->rows) {
        std::cout << "    " << row.rank_text << '\t' << row.box << '\t' << row.dog << '\t' << row.time_text << '\t'
                  << row.split_text << '\n';
      }
    }
  }
}

}  // namespace

// The flag picks the whole form: indented JSON, or CSV in the plain style. Nothing is added after
// the text, so any final newline comes from the formatter.
void print_heat_result(const HeatResult& result, bool json) {
  std::cout << (json ? heat_results_json(result, JsonLayout::Indented) : heat_results_csv(result, kPlainCsv));
}

int command_event(const std::vector<std::string>& args) {
  // Only FOLDER, or FOLDER plus one form option, is accepted. Without the option the output is the
  // indented text table.
  if (args.empty() || args.size() > 2) return usage_error("event takes one FOLDER and --json or --csv");
  std::string form = "text";
  if (args.size() == 2) {
    if (args[1] == "--json") form = "json";
    else if (args[1] == "--csv") form = "csv";
    else return usage_error("event: unknown option \"" + args[1] + "\"");
  }
  std::error_code ec;
  // The error_code overload does not throw. A missing path, a path that is not a directory and a
  // failed status check all end here as a refused file.
  if (!std::filesystem::is_directory(args[0], ec)) {
    std::cerr << "runora-xw3: " << args[0] << " is not a folder\n";
    return kFileRefused;
  }
  EventTable table;
  // Listing the folder can still fail after the check above. A filesystem error is reported with
  // its system message and refuses the run; other exceptions are not caught here.
  try {
    table = collect_event_table(args[0]);
  } catch (const std::filesystem::filesystem_error& e) {
    std::cerr << "runora-xw3: cannot list " << args[0] << ": " << e.code().message() << "\n";
    return kFileRefused;
  }
  // The table goes to standard output and the unreadable recordings go to standard error
  // afterwards, so the JSON or CSV stays machine-readable. Unreadable files do not change the
  // success status.
  if (form == "json") std::cout << event_results_json(table, JsonLayout::Indented);
  else if (form == "csv") std::cout << event_results_csv(table, kPlainCsv);
  else print_event_text(table);
  // The table is whole without them; they are named so that nobody takes it for the whole day.
  for (const UnreadableRecording& u : table.unreadable)
    std::cerr << "runora-xw3: unreadable recording " << u.recording << ": " << u.reason << "\n";
  return kSuccess;
}

}  // namespace runora::xw3tool
