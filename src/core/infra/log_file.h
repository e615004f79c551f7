#pragma once
// The program's two append-only logs (error log, event log) in the user's data folder.
#include <string>
#include <string_view>
#include <vector>

namespace runora {

// Appends `text` to the file in one write, creating the file when missing. 0 or an errno value.
int append_to_log(const std::string& path, std::string_view text);

// Write_Event_Log: one line of the local date and time immediately followed by the text (no
// separator). A failure shows "Log error", the description and the number.
void Write_Event_Log(std::string_view text);

// Save_Error_Log: appends the report entries, the comments and a line of 44 "*" to the error log,
// then shows "Error info appended to file: " and the path. A failure shows "Log error", the
// description and the number. True when the report was written.
bool Save_Error_Log(const std::vector<std::string>& entries, std::string_view comments);

}  // namespace runora
