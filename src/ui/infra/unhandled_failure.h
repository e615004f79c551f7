#pragma once
// The last stop of a failure no routine trapped. The program's state is unknown after it, so the
// operator is told what happened ("Run-time error '11':" and the description), the event log
// gets a line, and the program ends with status 1 (the window's own questions are not asked).
#include <exception>
#include <functional>

namespace runora {

void handle_unhandled_failure(const std::exception& e);

// For tests: what ending the program does (default: hide every window and leave the event loop).
void set_unhandled_failure_exit(std::function<void()> exit_program);

}  // namespace runora
