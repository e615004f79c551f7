#pragma once
// One QCoreApplication for the tests that need Qt's event queue and timers.
#include <QCoreApplication>

namespace runora::test {

inline QCoreApplication& core_app() {
  static int argc = 1;
  static char name[] = "runora_core_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  return app;
}

}  // namespace runora::test
