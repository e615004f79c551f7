// strip: the finish strip of a recording along its stored goal line (or a line given) as a PNG
// picture with its time scale.
#include <iostream>

#include "png_writer.h"
#include "strip/finish_strip.h"
#include "strip/strip_picture.h"
#include "timing/slider_positions.h"
#include "goal_line_option.h"
#include "tool_status.h"

namespace runora::xw3tool {

int command_strip(const std::vector<std::string>& args) {
  constexpr const char* kUsage = "strip takes FILE OUT.png [--column-width N] [--line X1,Y1,X2,Y2]";
  if (args.size() < 2) return usage_error(kUsage);
  // By default each frame or field becomes a column 6 pixels wide. With no --line, the goal line
  // stored in the recording is used.
  std::int32_t column_width = 6;
  std::optional<GoalLine> line;
  for (std::size_t i = 2; i < args.size(); ++i) {
    const bool has_value = i + 1 < args.size();
    if (args[i] == "--column-width" && has_value) {
      const auto w = parse_number(args[++i], kMinColumnWidth, kMaxColumnWidth);
      if (!w) return usage_error("--column-width takes 1 to 64 pixels");
      column_width = *w;
    } else if (args[i] == "--line" && has_value) {
      line = goal_line_option(args[++i]);
      if (!line) return usage_error(kLineOptionUsage);
    } else {
      return usage_error(kUsage);
    }
  }
  const std::string& out = args[1];
  // The suffix check is case-sensitive, so "out.PNG" is refused.
  if (out.size() < 4 || out.substr(out.size() - 4) != ".png") return usage_error("OUT must end in .png");

  // The counter is installed before the file is opened, so reports from opening, reading and
  // drawing all count.
  FailureCounter failures;
  cls_VideoFile_handler recording;
  if (!open_recording(recording, args[0])) return kFileRefused;
  // This resolves the line given on the command line, or the stored one. An empty result refuses
  // the file.
  line = line_to_read(recording, line, args[0]);
  if (!line) return kFileRefused;
  // Fields exactly when the review steps by fields.
  const bool by_fields = slider_counts_fields(recording.Measured_fps(), recording.RGB_interlaced());
  try {
    // The strip is built from the recording sampled along the line, then drawn with the chosen
    // column width. An exception from any of these steps is reported under "strip" and refuses the
    // run.
    const FinishStrip strip = build_finish_strip(strip_source_of(recording, by_fields, *line));
    const cDIBSection picture = strip_picture(strip, column_width);
    if (!write_png(picture, out)) {
      std::cerr << "runora-xw3: cannot write " << out << "\n";
      return kFileRefused;
    }
    // The picture's width is the number of fields or frames, and its height is the number of
    // samples along the line.
    std::cerr << "runora-xw3: " << out << ": " << strip.picture.Width() << (by_fields ? " fields" : " frames") << " of "
              << strip.picture.Height() << " samples along " << goal_line_text(*line);
    if (strip.unreadable > 0) std::cerr << ", " << strip.unreadable << " unreadable (grey)";
    if (strip.missing > 0) std::cerr << ", " << strip.missing << " missing";
    std::cerr << "\n";
  } catch (const std::exception& e) {
    std::cerr << "runora-xw3: strip: " << e.what() << "\n";
    return kFileRefused;
  }
  // Even with the PNG written, any failure reported by the error handler gives exit status 2.
  return failures.count() > 0 ? kFileRefused : kSuccess;
}

}  // namespace runora::xw3tool
