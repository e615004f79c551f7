// autoread: the automatic provisional reading of a recording along its stored goal line (or a line
// given): for each box its time and how sure the reading is, or why it was not read. The recording
// is only read; accepting a reading is the operator's step in the results window.
#include <iostream>

#include "autoread/recording_reading.h"
#include "strip/finish_strip.h"
#include "timing/display_mill_time.h"
#include "timing/slider_positions.h"
#include "goal_line_option.h"
#include "tool_status.h"

namespace runora::xw3tool {

int command_autoread(const std::vector<std::string>& args) {
  constexpr const char* kUsage = "autoread takes FILE [--line X1,Y1,X2,Y2]";
  if (args.empty()) return usage_error(kUsage);
  std::optional<GoalLine> line;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--line" && i + 1 < args.size()) {
      line = goal_line_option(args[++i]);
      if (!line) return usage_error(kLineOptionUsage);
    } else {
      return usage_error(kUsage);
    }
  }

  FailureCounter failures;
  cls_VideoFile_handler recording;
  if (!open_recording(recording, args[0])) return kFileRefused;
  line = line_to_read(recording, line, args[0]);
  if (!line) return kFileRefused;
  // Fields exactly when the review steps by fields: positions name the same pictures.
  const bool by_fields = slider_counts_fields(recording.Measured_fps(), recording.RGB_interlaced());
  AutoReading reading;
  try {
    bool row_times = false;
    const RowTime row_time = recording_row_time(recording, row_times);
    reading = read_recording(strip_source_of(recording, by_fields, *line), row_time);
    reading.row_times = row_times;
  } catch (const std::exception& e) {
    std::cerr << "runora-xw3: autoread: " << e.what() << "\n";
    return kFileRefused;
  }
  // box, stored milliseconds, the time as the results show it, confidence, slider position; or
  // box, "-", the reason.
  for (const BoxReading& b : reading.boxes) {
    if (b.read()) {
      std::cout << b.box << '\t' << b.stored_ms() << '\t' << Display_Mill_Time(b.stored_ms(), true) << '\t'
                << confidence_text(b.confidence) << '\t' << b.position << '\n';
    } else {
      std::cout << b.box << "\t-\t" << b.problem << '\n';
    }
  }
  std::cerr << "runora-xw3: " << args[0] << ": " << reading.boxes_read() << " of 6 boxes read from "
            << reading.pictures << (by_fields ? " fields" : " frames") << " along " << goal_line_text(*line)
            << (reading.row_times ? ", each nose at the moment its row was seen" : "") << "\n";
  return failures.count() > 0 ? kFileRefused : kSuccess;
}

}  // namespace runora::xw3tool
