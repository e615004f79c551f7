/*
 * Builds the file name and path of a new race card from the event name and day, with separator
 * characters turned into underscores.
 */
#include "event/event_file_name.h"

namespace runora {

std::string new_event_file_name(std::string_view event_name, std::string_view event_day) {
  std::string name;
  name.append(event_name).append(event_day);
  for (char& c : name) {
    if (c == ':' || c == '-' || c == ',' || c == '/' || c == '\0') c = '_';
  }
  return name + ".xml";
}

std::string new_event_file_path(std::string_view folder, std::string_view event_name, std::string_view event_day) {
  std::string path(folder);
  // An empty folder becomes "/", so the name follows a lone slash.
  if (path.empty() || path.back() != '/') path.push_back('/');
  return path + new_event_file_name(event_name, event_day);
}

}  // namespace runora
