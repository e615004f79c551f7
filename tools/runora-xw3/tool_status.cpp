/*
 * Shared plumbing for the runora-xw3 commands: the usage text and exit codes, bounded number
 * parsing, and opening a recording with a message when it fails. FailureCounter installs a sink
 * into the error handler. The sink adds each report to a file-scope count and prints it to
 * standard error. Commands construct the counter before the work they want counted and read
 * count() at the end, and the destructor removes the sink. Because the count is one global, a
 * second counter resets it, and destroying either counter removes the sink for both.
 */
#include "tool_status.h"

#include <iostream>

#include "infra/error_handler.h"
#include "infra/whole_number.h"

namespace runora::xw3tool {

namespace {
// The count shared by every FailureCounter; each construction resets it to zero.
int g_failures = 0;

// The full usage text, printed to standard error after every usage error.
constexpr const char* kUsage =
    "usage: runora-xw3 COMMAND ...\n"
    "  info FILE                       the recording's properties and its frames past the count\n"
    "  recover FILE                    counts the whole frames an interrupted append left past the count\n"
    "  header FILE                     the stored XML header\n"
    "  frames FILE                     number, capture_mill, capture_delta, capture_local, quality, jpeg_size\n"
    "  export FILE N OUT.png|OUT.jpg [--field 1|2]\n"
    "                                  frame N, or one field of it, as a picture\n"
    "  make OUT.xw3 --frames N [--size WxH] [--fps F] [--interlaced]\n"
    "                                  a recording of synthetic moving frames\n"
    "  results FILE [--json|--csv]     ranked rows: rank, box, dog, time, split (tab-separated),\n"
    "                                  or the heat's results file as JSON, or as CSV\n"
    "  event FOLDER [--json|--csv]     every recording of FOLDER as one table of the day, grouped by\n"
    "                                  event in running order; unreadable files are listed and skipped\n"
    "  click FILE BOX POSITION [--split] [--plus-hundredth] [--no-time DSQ|DNF|NoRnk] [--dead-heat]\n"
    "                                  sets a box time as a click at slider POSITION does\n"
    "  simulate OUT.xw3 [--format WxH@FPS] [--crop WxH] [--seed S] [--length M] [--picture track|clean]\n"
    "           [--readout MS] [--lure]\n"
    "                                  records a heat of the track simulator; prints box, tab, true ms\n"
    "  strip FILE OUT.png [--column-width N] [--line X1,Y1,X2,Y2]\n"
    "                                  the finish strip along the stored goal line, with its time scale\n"
    "  readout FILE [--camera-height ROWS]\n"
    "                                  the camera's readout time, from an upright edge moving across\n"
    "  autoread FILE [--line X1,Y1,X2,Y2]\n"
    "                                  the automatic provisional reading: box, ms, time, confidence,\n"
    "                                  position (tab-separated), or box, -, why it was not read\n"
    "exit status: 0 success, 1 usage error, 2 file refused\n";
}  // namespace

int usage_error(const std::string& message) {
  // With an empty message only the usage text is printed. Either way the result is exit status 1.
  if (!message.empty()) std::cerr << "runora-xw3: " << message << "\n";
  std::cerr << kUsage;
  return kUsageError;
}

std::optional<std::int32_t> parse_number(std::string_view text, std::int32_t low, std::int32_t high) {
  // Text that does not parse, or that falls outside [low, high], gives an empty result. For
  // example "7" with a range of 1 to 6 gives nothing.
  return parse_whole_number<std::int32_t>(text, {}, low, high).if_ok();
}

bool open_recording(cls_VideoFile_handler& recording, const std::string& path) {
  // A refused open prints a message naming the path, so callers only need to return kFileRefused.
  if (recording.Open_File(path)) return true;
  std::cerr << "runora-xw3: cannot open recording " << path << "\n";
  return false;
}

FailureCounter::FailureCounter() {
  g_failures = 0;
  // The sink captures nothing; it works only through the file-scope count and standard error.
  install_error_report_sink([](const FailureRecord& r) {
    ++g_failures;
    std::cerr << "runora-xw3: error " << r.number << " in " << r.location << ": " << r.description;
    if (!r.info.empty()) std::cerr << " (" << r.info << ")";
    std::cerr << "\n";
  });
}

// Passing nullptr removes this sink when the command's counter goes out of scope.
FailureCounter::~FailureCounter() { install_error_report_sink(nullptr); }

int FailureCounter::count() const { return g_failures; }

}  // namespace runora::xw3tool
