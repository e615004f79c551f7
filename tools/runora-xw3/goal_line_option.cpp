/*
 * Turns --line text into a GoalLine, with a parse exception becoming an empty result, and picks
 * the line a command reads: the given one first, otherwise the recording's stored Runo_Goal_Finish
 * text parsed the same way.
 */
#include "goal_line_option.h"

#include <iostream>

#include "recording/video_file_handler.h"

namespace runora::xw3tool {

std::optional<GoalLine> goal_line_option(const std::string& text) {
  try {
    return parse_goal_line(text);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<GoalLine> line_to_read(cls_VideoFile_handler& recording, const std::optional<GoalLine>& given,
                                     const std::string& path) {
  if (given) return given;
  const std::string stored = recording.Runo_Goal_Finish();
  const std::optional<GoalLine> line = goal_line_option(stored);
  if (!line) std::cerr << "runora-xw3: " << path << " stores no goal line (\"" << stored << "\"); give one with --line\n";
  return line;
}

}  // namespace runora::xw3tool
