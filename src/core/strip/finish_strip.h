#pragma once
// The finish strip of a recording: the pixels along the goal line from every frame or field, side by
// side in time order, the picture officials know from line-scan photo-finish cameras. Column i is
// one frame or field (a slider position of the frame review) with its elapsed time; its rows are the
// samples along the line from its upper end down. Building reads the file on its own, so it may run
// on a worker thread while the window that asked for it goes on.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "capture/dib_section.h"
#include "review/goal_line_rules.h"

namespace runora {

class cls_VideoFile_handler;

// What the builder needs to know of a recording, taken from it while it is open.
struct StripSource {
  std::string path;
  std::int32_t width = 0;   // the stored picture
  std::int32_t height = 0;
  bool rotated = false;     // pictures are shown turned a quarter clockwise
  bool jpeg = true;         // records hold JPEG streams (else raw bottom-up pictures)
  std::int32_t sample_size = 0;
  std::int32_t frames = 0;  // frames whose records lie inside the file
  bool by_fields = false;   // one column per field, as the review steps by fields
  std::int32_t start_pc_mill = 0;
  std::int32_t goal_compensation = 0;
  GoalLine line;            // in pixels of the picture as shown
};

// The source of the open recording: its picture, records and timing as the review reads them,
// stepping by fields exactly when the review does, with `line`.
StripSource strip_source_of(cls_VideoFile_handler& recording, bool by_fields, const GoalLine& line);

struct FinishStrip {
  // Widest strip built: a column per frame or field; 16384 is over five minutes of fields.
  static constexpr std::int32_t kMaxColumns = 16384;

  cDIBSection picture;                // columns × samples, upright
  std::vector<std::int32_t> position; // slider position (frame or field number) of each column
  std::vector<std::int32_t> time_ms;  // elapsed time of each column, as a box click would store it
  std::int32_t unreadable = 0;        // pictures whose stream could not be decoded (shown grey)
  std::int32_t missing = 0;           // records that are not there (no column)
};

// Told after each frame: frames done and frames in all. Returning false stops the building.
using StripProgress = std::function<bool(std::int32_t done, std::int32_t total)>;

// Builds the strip. Throws Failure with a clear text when the file cannot be read, holds no frame,
// is too long for one strip, or the building was stopped.
FinishStrip build_finish_strip(const StripSource& source, const StripProgress& progress = {});

}  // namespace runora
