/*
 * Wraps QApplication::notify in a try block, so an exception thrown by any event handler ends in
 * handle_unhandled_failure, and that event then counts as not handled.
 */
#include "infra/runora_application.h"

#include "infra/unhandled_failure.h"

namespace runora {

RunoraApplication::RunoraApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool RunoraApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    handle_unhandled_failure(e);
  } catch (...) {
    handle_unhandled_failure(std::runtime_error("Unknown failure"));
  }
  return false;
}

}  // namespace runora
