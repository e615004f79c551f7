#pragma once
// One QCoreApplication for the device tests that need Qt's event queue.
#include <QCoreApplication>

namespace runora::test {

inline QCoreApplication& devices_app() {
  static int argc = 1;
  static char name[] = "devices_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  return app;
}

}  // namespace runora::test
