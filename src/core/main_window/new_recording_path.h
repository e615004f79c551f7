#pragma once
// The path of the next heat's recording: "<folder>/<event>_<heat>_<yyyy_mm_dd hh_nn_ss>.xw3".
#include <string>
#include <string_view>

namespace runora {

struct DateTimeParts {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// The file name "<event>_<heat>_<yyyy-mm-dd hh:nn:ss>.xw3" with every ":", "-" and "," turned into
// "_" (they trouble other tools and some file systems), joined to the folder as the folder stands:
// the folder is one the operator chose and that exists, so it is never rewritten. A "/" is put
// between them unless the folder already ends with one.
std::string new_recording_path(std::string_view folder, std::string_view event, std::string_view heat,
                               const DateTimeParts& now);

// The file-name part of the rule alone.
std::string new_recording_file_name(std::string_view event, std::string_view heat, const DateTimeParts& now);

}  // namespace runora
