#pragma once
// The recording object's lines for the event log. Until the program's event log writer is wired in,
// lines go to the hook installed here (the program and tests install theirs); with no hook they go
// to the trace viewer.
#include <functional>
#include <string>

namespace runora {

void recording_event_log(const std::string& text);
// Replaces the hook; returns the previous one. nullptr restores the trace fallback.
std::function<void(const std::string&)> install_recording_event_log(std::function<void(const std::string&)> hook);

}  // namespace runora
