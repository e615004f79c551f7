/*
 * Builds label and header strings from heat data; each function works on its own arguments.
 */
#include "main_window/heat_texts.h"

#include <cmath>
#include <cstdio>

#include "infra/whole_number.h"

namespace runora {

std::string recording_size_text(std::int32_t segments, std::int64_t file_bytes) {
  const double mb = static_cast<double>(file_bytes) / 1048576.0;
  char text[64];
  // The value is rounded to tenths before %.1f prints it. For example, 3 segments and 12,900,000
  // bytes (12.30 MB) give "3/ 12.3 MB".
  std::snprintf(text, sizeof text, "%d/ %.1f MB", segments, std::round(mb * 10.0) / 10.0);
  return text;
}

std::optional<std::string> capture_format_text(std::string_view sample_dimensions, std::int32_t ten_frames_mill) {
  if (ten_frames_mill <= 0) return std::nullopt;
  // Int(1000 / (ten frames / 10)): the whole frames per second, cut not rounded.
  const auto fps = static_cast<std::int64_t>(std::floor(10000.0 / static_cast<double>(ten_frames_mill)));
  return std::string(sample_dimensions) + ", " + std::to_string(fps) + " fps";
}

std::string goal_line_text(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  return std::to_string(x1) + "," + std::to_string(y1) + "," + std::to_string(x2) + "," + std::to_string(y2);
}

std::string heat_length_text(std::string_view stored) {
  const auto metres = parse_whole_number<std::int64_t>(stored, {}, 1);
  // A text that fails to parse gives an empty label, not an error.
  if (!metres.ok()) return {};
  return std::to_string(metres.value) + " m";
}

}  // namespace runora
