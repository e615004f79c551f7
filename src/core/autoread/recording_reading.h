#pragma once
// The automatic reading of a recording: every frame (or field, when the review steps by fields) read
// from the file in a band about the goal line, the empty track learnt from frames spread over the
// heat, and each box's crossing read as CrossingReader reads it. The file is read on its own, so the
// reading may run on a worker thread while the window that asked for it goes on.
#include "autoread/auto_reading.h"
#include "autoread/crossing_reader.h"
#include "strip/finish_strip.h"

namespace runora {
class cls_VideoFile_handler;
}

namespace runora {

// What is known of the recording is what the finish strip needs (strip_source_of): its pictures,
// records, timing and the goal line. Progress is told after each frame; returning false stops the
// reading (Failure). A recording that cannot be read at all gives every box "not read" with the
// reason; a frame that cannot be decoded breaks no more than the crossings next to it.
AutoReading read_recording(const StripSource& source, const RowTime& row_time = picture_row_time,
                           const StripProgress& progress = {});

// When each row of the open recording's pictures was seen: the picture's time, plus the row's share
// of the readout of the camera that made it (from its header; none for a recording without one or
// stored turned on its side), as the two-click reading takes it. `row_times` tells whether a
// readout was taken into account.
RowTime recording_row_time(cls_VideoFile_handler& recording, bool& row_times);

}  // namespace runora
