/*
 * Builds a recording file name from event, heat and a time stamp, then joins it to a folder.
 */
#include "main_window/new_recording_path.h"

#include <cstdio>

namespace runora {

std::string new_recording_file_name(std::string_view event, std::string_view heat, const DateTimeParts& now) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d", now.year, now.month, now.day, now.hour,
                now.minute, now.second);
  std::string name;
  name.append(event).append("_").append(heat).append("_").append(stamp).append(".xw3");
  for (char& c : name) {
    // The replacement covers the whole name, event and heat included: "A-1" becomes "A_1", and a
    // time "12:05:09" becomes "12_05_09".
    if (c == ':' || c == '-' || c == ',') c = '_';
  }
  return name;
}

std::string new_recording_path(std::string_view folder, std::string_view event, std::string_view heat,
                               const DateTimeParts& now) {
  std::string path(folder);
  // An empty folder gives a path that starts with "/".
  if (path.empty() || path.back() != '/') path.push_back('/');
  return path + new_recording_file_name(event, heat, now);
}

}  // namespace runora
