/*
 * Reports a failure that nothing caught to the trace, to standard error, to the event log and in a
 * critical message box, and then runs the exit action. The exit action is a function-local static,
 * so a replacement set by a test stays in place until it is replaced again.
 */
#include "infra/unhandled_failure.h"

#include <QApplication>
#include <QWidget>

#include <iostream>

#include "infra/error_handler.h"
#include "infra/log_file.h"
#include "infra/program_globals.h"
#include "infra/trace.h"
#include "platform/prompter.h"

namespace runora {
namespace {

std::function<void()>& exit_action() {
  static std::function<void()> f = [] {
    for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
    // The exit status is 1 and comes from the event loop; the windows are hidden first, so none
    // stays on screen while the program ends.
    QCoreApplication::exit(1);
  };
  return f;
}

}  // namespace

void set_unhandled_failure_exit(std::function<void()> exit_program) { exit_action() = std::move(exit_program); }

void handle_unhandled_failure(const std::exception& e) {
  const FailureRecord r = failure_of(e);
  Trace_Items("*Unhandled failure", r.number, r.description);
  std::cerr << globals().program_title << ": unhandled run-time error " << r.number << ": " << r.description << '\n';
  Write_Event_Log("Unhandled run-time error " + std::to_string(r.number) + ": " + r.description);
  prompter().message("Run-time error '" + std::to_string(r.number) + "':\n\n" + r.description, globals().program_title,
                     MessageKind::Critical);
  // An empty exit function skips ending the program, so the report is all that happens.
  if (exit_action()) exit_action()();
}

}  // namespace runora
