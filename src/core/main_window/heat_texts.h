#pragma once
// Texts the heat road shows or writes into a new recording's header.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace runora {

// The recording size label: "<segments>/ <megabytes to one decimal> MB", e.g. "1/ 12.3 MB".
std::string recording_size_text(std::int32_t segments, std::int64_t file_bytes);

// g_Capture_format_text: "<dimensions>, <whole fps> fps" from the duration of ten frames in ms
// ("1920*1080, 50 fps"); nothing while that duration is not known (0 or less).
std::optional<std::string> capture_format_text(std::string_view sample_dimensions, std::int32_t ten_frames_mill);

// A goal line as the header keeps it: "x1,y1,x2,y2".
std::string goal_line_text(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);

// The heat-length label: "480 m" for a stored length of 480. A recording made without an event
// file keeps the header's "000", which is no length: nothing is shown for it, nor for a text
// that is no whole number of metres.
std::string heat_length_text(std::string_view stored);

}  // namespace runora
