#include "app/form_runora.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>

#include "infra/error_handler.h"
#include "infra/infra_commands.h"
#include "infra/program_globals.h"
#include "infra/trace.h"
#include "platform/clock.h"

namespace runora {

Form_Runora::Form_Runora(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("Form_Runora"));
  setWindowTitle(QStringLiteral("Runora HDMI"));
  Trace_Text("*Form_Runora Form_Load, begin");
  globals().program_start_mill = timeGetTime();
  menu_ = build_main_menu(menuBar());
  Load_Compensations(compensations_);
  infra_ = new InfraCommands(
      this, [this] { return compensations_; }, [this] { Load_Compensations(compensations_); });
  infra_->connect_menu(menu_.action(QStringLiteral("item_show_settings")), menu_.action(QStringLiteral("item_misbehave")),
                       menu_.action(QStringLiteral("item_misbehave_untrapped")),
                       menu_.action(QStringLiteral("item_associate")));
  auto* exit = menu_.action(QStringLiteral("item_Exit"));
  exit->setEnabled(true);
  connect(exit, &QAction::triggered, this, [this] { Runora_End(); });
  setCentralWidget(new QWidget(this));
  resize(1024, 700);
  Trace_Text("Form_Runora Form_Load, end");
}

Form_Runora::~Form_Runora() = default;

void Form_Runora::closeEvent(QCloseEvent* event) {
  // The close is never cancelled: closing the main window ends the program.
  Runora_End();
  event->accept();
}

void Form_Runora::Runora_End() {
  if (ending_) return;
  try {
    Trace_Text("*Runora_end, begin");
    ending_ = true;
    Trace_Text("*Runora_end, end");
    QApplication::closeAllWindows();
    QApplication::quit();
  } catch (const std::exception& e) {
    report_failure(kForm_Runora, "Runora_end", e);
  }
}

}  // namespace runora
