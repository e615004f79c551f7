// Runora: photo-finish timing for dog races.
#include <QApplication>

#include "app/form_runora.h"
#include "platform/qt_event_pump.h"
#include "platform/qt_prompter.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Runora"));
  QApplication::setApplicationDisplayName(QStringLiteral("Runora HDMI"));
  runora::install_prompter(std::make_shared<runora::QtPrompter>());
  runora::install_qt_event_pump();

  runora::Form_Runora window;
  window.show();
  return QApplication::exec();
}
