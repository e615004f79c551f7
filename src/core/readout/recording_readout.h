#pragma once
// The readout time of the camera that made a recording, measured on the recording itself: every
// frame (for an interlaced recording, every first field) is read and the lean of a straight upright
// edge moving across it is set against the edge's speed (readout/edge_lean).
#include <cstdint>
#include <string>

#include "readout/edge_lean.h"

namespace runora {

class cls_VideoFile_handler;

struct RecordingReadout {
  ReadoutEstimate estimate;
  bool by_fields = false;        // measured on fields: the readout of one field
  std::int32_t picture_rows = 0; // rows of the stored picture (of a field when by fields)
  std::int32_t camera_rows = 0;  // rows of the camera's picture the readout spans, counted alike
  std::string camera_rows_from;  // where that came from: "given", "header", "capture format" or "picture"
  std::int32_t pictures_read = 0;
  std::int32_t unreadable = 0;   // frames whose picture could not be read (left out)
};

// Reads the open recording. camera_height is the camera picture's height in rows when the stored
// picture is a crop of it; 0 takes it from the recording (the readout's placement in its header,
// else the capture format it records, else the stored picture itself). Throws Failure with a clear
// text for a recording turned on its side, one of fewer than three frames, or a camera height
// smaller than the stored picture.
RecordingReadout estimate_recording_readout(cls_VideoFile_handler& recording, std::int32_t camera_height = 0);

}  // namespace runora
