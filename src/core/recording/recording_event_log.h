#pragma once
// The recording object's lines for the event log: they go to the program's event log, or to the
// hook installed here (tests install one to read them instead of writing the user's log).
#include <functional>
#include <string>

namespace runora {

void recording_event_log(const std::string& text);
// Replaces the hook; returns the previous one. nullptr restores the event log.
std::function<void(const std::string&)> install_recording_event_log(std::function<void(const std::string&)> hook);

}  // namespace runora
