#pragma once
// Finding the whole records of a recording that its header does not count: the frames an append
// wrote before the program or the computer stopped, and the frames of a recording whose header is
// damaged. A record counts only when every part of it that the writer fills in is there: its four
// magics, its data-area description, a JPEG size inside the area and a stream that begins and ends
// as a JPEG stream does.
#include <cstdint>
#include <optional>

#include "recording/recording_file.h"

namespace runora::xw3 {

// The record size the first record at `offset` states for itself (58 + its data area), when it
// starts like a record and states a data area the writer could have made.
std::optional<std::int32_t> sample_size_stated_at(const RecordingFile& file, std::int64_t offset);

// How many whole, valid records of `sample_size` bytes follow each other from frame `first_frame`
// on (1-based), at most `limit`. Stops at the first record that is cut short or not valid.
std::int32_t whole_records_from(const RecordingFile& file, std::int32_t first_frame, std::int32_t sample_size,
                                std::int32_t limit);

}  // namespace runora::xw3
