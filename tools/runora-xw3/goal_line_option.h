#pragma once
// The goal line a command reads along: the one given with --line, or else the one the recording
// stores.
#include <optional>
#include <string>

#include "review/goal_line_rules.h"

namespace runora {
class cls_VideoFile_handler;
}

namespace runora::xw3tool {

inline constexpr const char* kLineOptionUsage = "--line takes X1,Y1,X2,Y2 in pixels of the picture";

// X1,Y1,X2,Y2 as --line takes it; nothing for text that is no line.
std::optional<GoalLine> goal_line_option(const std::string& text);

// `given` when there is one, else the recording's stored goal line; nothing, told on the error
// output naming `path`, when the recording stores none either.
std::optional<GoalLine> line_to_read(cls_VideoFile_handler& recording, const std::optional<GoalLine>& given,
                                     const std::string& path);

}  // namespace runora::xw3tool
