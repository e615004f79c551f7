/*
 * Wires the main window's infrastructure menu actions to their handlers and creates the settings
 * window when it is first asked for. connect_menu pairs each action with a member-function pointer
 * in one table, so all four commands share one loop. The delay callbacks given to the constructor
 * are kept and passed to the settings window when it is created. Misbehave and Misbehave_untrapped
 * both divide 10 by a zero read at run time: the first reports the failure through report_failure,
 * the second sends it to handle_unhandled_failure.
 */
#include "infra/infra_commands.h"

#include <QAction>
#include <QWidget>

#include "infra/associate_file_type.h"
#include "infra/checked_division.h"
#include "infra/error_handler.h"
#include "infra/error_locations.h"
#include "infra/form_runora_settings.h"
#include "infra/program_globals.h"
#include "infra/trace.h"
#include "infra/unhandled_failure.h"
#include "platform/prompter.h"

namespace runora {
namespace {

// Kept out of the optimiser's sight so that the division really happens at run time.
int divisor_zero() {
  // As a static volatile local, the value is read from memory on every call, so checked_divide
  // gets a divisor the compiler cannot fold into a constant.
  static volatile int zero = 0;
  return zero;
}

}  // namespace

InfraCommands::InfraCommands(QWidget* main_window, std::function<Compensations()> current_delays,
                             std::function<void()> compensations_changed)
    : QObject(main_window),
      main_window_(main_window),
      current_delays_(std::move(current_delays)),
      compensations_changed_(std::move(compensations_changed)) {}

InfraCommands::~InfraCommands() = default;

void InfraCommands::connect_menu(QAction* show_settings, QAction* misbehave, QAction* misbehave_untrapped,
                                 QAction* associate) {
  // Each row pairs an action with its handler, so adding a command means adding one row here.
  const struct {
    QAction* action;
    void (InfraCommands::*handler)();
  } commands[] = {{show_settings, &InfraCommands::item_show_settings_Click},
                  {misbehave, &InfraCommands::Misbehave},
                  {misbehave_untrapped, &InfraCommands::Misbehave_untrapped},
                  {associate, &InfraCommands::item_associate_Click}};
  for (const auto& c : commands) {
    // A null action is neither enabled nor connected, so the caller may leave out any of the
    // commands.
    if (!c.action) continue;
    c.action->setEnabled(true);
    // The handler pointer is captured by value for each row. With `this` as the context object, Qt
    // drops the connection when InfraCommands is destroyed.
    connect(c.action, &QAction::triggered, this, [this, h = c.handler] { (this->*h)(); });
  }
}

Form_Runora_settings& InfraCommands::settings_window() {
  // The window is created only once and later calls return the same one. Its parent is
  // main_window_, so it is not deleted here.
  if (!settings_) settings_ = new Form_Runora_settings(current_delays_, compensations_changed_, main_window_);
  return *settings_;
}

void InfraCommands::item_show_settings_Click() {
  try {
    Form_Runora_settings& w = settings_window();
    // Calling show, raise and activateWindow together also brings a window that is already open to
    // the front.
    w.show();
    w.raise();
    w.activateWindow();
  } catch (const std::exception& e) {
    report_failure(kForm_Runora, "item_show_settings_Click", e);
  }
}

void InfraCommands::Misbehave() {
  try {
    Trace_Text("*Misbehave");
    const int result = checked_divide(10, divisor_zero());
    Trace_Items("Misbehave, result", result);
  } catch (const std::exception& e) {
    report_failure(kForm_Runora, "Misbehave", e);
  }
}

void InfraCommands::Misbehave_untrapped() {
  // No trap of its own. The failure may not unwind through Qt's frames (the signal that called
  // this), so the slot boundary hands it straight to the program's last stop.
  try {
    const int result = checked_divide(10, divisor_zero());
    Trace_Items("Misbehave untrapped, result", result);
  } catch (const std::exception& e) {
    // Catching the failure here keeps it from unwinding through the signal's Qt frames; it goes
    // straight to the last stop instead.
    handle_unhandled_failure(e);
  }
}

void InfraCommands::item_associate_Click() {
  try {
    FileAssociation a;
    a.extension = ".xw3";
    a.executable = globals().executable_path;
    a.type_name = kRecordingMimeType;
    a.description = "Runora data file";
    a.icon_path = globals().program_folder + "/Runora5.ico";
    if (Associate_File_Type(a)) prompter().message("Associated the file extension .xw3 with this application!");
  } catch (const std::exception& e) {
    report_failure(kForm_Runora, "item_associate_Click", e);
  }
}

}  // namespace runora
