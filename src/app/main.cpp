// Runora: photo-finish timing for dog races.
#include <string>

#include "main_window/form_runora.h"
#include "infra/error_report_window_installer.h"
#include "infra/init_globals.h"
#include "infra/runora_application.h"
#include "platform/qt_event_pump.h"
#include "platform/qt_prompter.h"
#include "sim/shared_track_simulator.h"

int main(int argc, char* argv[]) {
  // Exceptions that escape an event handler end in the last-stop handler, not inside Qt.
  runora::RunoraApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Runora"));
  QApplication::setApplicationDisplayName(QStringLiteral("Runora HDMI"));
  runora::install_prompter(std::make_shared<runora::QtPrompter>());
  runora::install_qt_event_pump();
  runora::Init_Globals();
  const runora::ErrorReportWindowInstaller error_report_window;

  // The simulated track's camera shows what a real track camera would (tests keep the clean drawing).
  runora::shared_track_simulator().set_realism(runora::SimRealism::track_camera());

  runora::Form_Runora window;
  // The one argument the program takes is the path of a recording to open for review.
  const std::string path = argc > 1 ? std::string(argv[1]) : std::string();
  if (!window.Form_Load(path)) return 1;
  window.show();
  return QApplication::exec();
}
