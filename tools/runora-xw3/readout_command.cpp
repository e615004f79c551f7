// readout: measures the readout time of the camera that made a recording, from a straight upright
// edge (the lure's post, a pole carried across) moving across its pictures.
#include <cmath>
#include <cstdio>
#include <iostream>

#include "readout/recording_readout.h"
#include "timing/row_time.h"
#include "tool_status.h"

namespace runora::xw3tool {
namespace {

// Formats with the given number of decimals; a value that would round to zero is set to zero
// first, so -0.04 at one decimal is under 0.05 and prints as "0.0".
std::string fixed(double value, int decimals) {
  // A value that rounds to nought is shown as "0.0", not "-0.0".
  if (std::fabs(value) < 0.5 * std::pow(10.0, -decimals)) value = 0.0;
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

}  // namespace

int command_readout(const std::vector<std::string>& args) {
  constexpr const char* kUsage = "readout takes FILE [--camera-height ROWS]";
  if (args.empty()) return usage_error(kUsage);
  // 0 stands for no --camera-height given; the output below names where the camera row count came
  // from.
  std::int32_t camera_height = 0;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--camera-height" && i + 1 < args.size()) {
      const auto rows = parse_number(args[++i], 1, 8192);
      if (!rows) return usage_error("--camera-height takes the camera picture's height, 1 to 8192 rows");
      camera_height = *rows;
    } else {
      return usage_error(kUsage);
    }
  }
  FailureCounter failures;
  cls_VideoFile_handler recording;
  if (!open_recording(recording, args[0])) return kFileRefused;
  RecordingReadout measured;
  try {
    measured = estimate_recording_readout(recording, camera_height);
  } catch (const std::exception& e) {
    std::cerr << "runora-xw3: " << args[0] << ": " << e.what() << "\n";
    return kFileRefused;
  }
  const ReadoutEstimate& e = measured.estimate;
  const char* pictures = measured.by_fields ? "first fields" : "frames";
  // With no estimate, the estimator's reason is reported and nothing goes to standard output.
  if (!e.readout_ms) {
    std::cerr << "runora-xw3: " << args[0] << ": " << e.problem << "\n";
    return kFileRefused;
  }
  // An estimate above kMaxReadout_ms is refused rather than printed.
  if (*e.readout_ms > kMaxReadout_ms) {
    std::cerr << "runora-xw3: " << args[0] << ": the edge leans as if the rows took " << fixed(*e.readout_ms, 1)
              << " ms, longer than any camera reads them; the thing measured was not upright or did not move evenly\n";
    return kFileRefused;
  }
  std::cout << "Readout time : " << readout_text(*e.readout_ms) << " ms" << (measured.by_fields ? " (of a field)" : "")
            << "\n";
  std::cout << "Measured on  : " << e.pictures << " of " << measured.pictures_read << " " << pictures
            << ", an upright edge over " << e.edge_rows << " rows moving " << fixed(std::fabs(e.speed_px_per_ms), 2)
            << " pixels/ms to the " << (e.speed_px_per_ms > 0 ? "right" : "left") << "\n";
  std::cout << "Spread       : " << fixed(e.low_ms, 1) << " to " << fixed(e.high_ms, 1) << " ms (the middle half of the "
            << pictures << " measured alone)\n";
  std::cout << "Camera rows  : " << measured.camera_rows << " (" << measured.camera_rows_from << ")";
  // When the row count came from the picture itself, a hint to give --camera-height is added.
  if (measured.camera_rows_from == "picture") std::cout << "; give --camera-height when the recording is a crop";
  std::cout << "\n";
  if (measured.unreadable > 0) std::cout << "Unreadable   : " << measured.unreadable << " frames left out\n";
  std::cout << "Enter it as \"Readout time (ms)\" in the settings window: heats recorded from then on are read at "
               "the time of the nose's row.\n";
  // Failures counted during the run refuse the result even after the estimate has been printed.
  return failures.count() > 0 ? kFileRefused : kSuccess;
}

}  // namespace runora::xw3tool
