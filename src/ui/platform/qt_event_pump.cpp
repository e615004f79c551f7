/*
 * Installs a pump that runs all pending Qt events whenever the core waits.
 */
#include "platform/qt_event_pump.h"

#include <QCoreApplication>

#include "platform/do_sleep.h"

namespace runora {
void install_qt_event_pump() {
  set_event_pump([] { QCoreApplication::processEvents(QEventLoop::AllEvents); });
}
}  // namespace runora
