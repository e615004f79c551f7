/*
 * Sends the recording object's log lines to one replaceable hook kept in a function-local static.
 * When no hook is set, lines go to the program's event log.
 */
#include "recording/recording_event_log.h"

#include "infra/log_file.h"

namespace runora {

namespace {
std::function<void(const std::string&)>& hook() {
  static std::function<void(const std::string&)> h;
  return h;
}
}  // namespace

void recording_event_log(const std::string& text) {
  if (hook()) {
    hook()(text);
  } else {
    Write_Event_Log(text);
  }
}

std::function<void(const std::string&)> install_recording_event_log(std::function<void(const std::string&)> h) {
  // The old hook is moved out before the new one is stored, so the caller gets it back intact.
  auto previous = std::move(hook());
  hook() = std::move(h);
  return previous;
}

}  // namespace runora
