#pragma once
// The program's QApplication: an exception that escapes an event handler ends in
// handle_unhandled_failure instead of unwinding through Qt, which does not allow it.
#include <QApplication>

namespace runora {

class RunoraApplication : public QApplication {
  Q_OBJECT
 public:
  RunoraApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace runora
