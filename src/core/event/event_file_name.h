#pragma once
// Where a new race card goes: "<event files folder><event name><event day>.xml".
#include <string>
#include <string_view>

namespace runora {

// The file name "<event name><event day>.xml" with every ":", "-" and "," turned into "_", as
// recording names are; characters a file name cannot hold on Linux ("/" and NUL) become "_" too.
std::string new_event_file_name(std::string_view event_name, std::string_view event_day);

// The folder as it stands (it is the program's own data folder, never rewritten), a "/" unless it
// ends with one, and the file name above.
std::string new_event_file_path(std::string_view folder, std::string_view event_name, std::string_view event_day);

}  // namespace runora
