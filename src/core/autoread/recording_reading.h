#pragma once
// The automatic reading of a recording: every frame (or field, when the review steps by fields) read
// from the file in a band about the goal line, the empty track learnt from frames spread over the
// heat, and each box's crossing read as CrossingReader reads it. The file is read on its own, so the
// reading may run on a worker thread while the window that asked for it goes on.
#include "autoread/auto_reading.h"
#include "autoread/crossing_reader.h"
#include "strip/finish_strip.h"

namespace runora {

// What is known of the recording is what the finish strip needs (strip_source_of): its pictures,
// records, timing and the goal line. Progress is told after each frame; returning false stops the
// reading (Failure). A recording that cannot be read at all gives every box "not read" with the
// reason; a frame that cannot be decoded breaks no more than the crossings next to it.
AutoReading read_recording(const StripSource& source, const RowTime& row_time = picture_row_time,
                           const StripProgress& progress = {});

}  // namespace runora
