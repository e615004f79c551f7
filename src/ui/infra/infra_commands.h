#pragma once
// The main window's infrastructure commands: "Show settings", "Misbehave trapped",
// "Misbehave untrapped" and "Associate". Owns the settings window, made on first use.
#include <QObject>

#include <functional>
#include <memory>

#include "timing/compensations.h"

class QAction;
class QWidget;

namespace runora {

class Form_Runora_settings;

class InfraCommands : public QObject {
  Q_OBJECT
 public:
  // `main_window` owns the settings window; `current_delays` and `compensations_changed` are
  // handed to it.
  InfraCommands(QWidget* main_window, std::function<Compensations()> current_delays,
                std::function<void()> compensations_changed);
  ~InfraCommands() override;

  // Enables and connects the commands (any may be nullptr).
  void connect_menu(QAction* show_settings, QAction* misbehave, QAction* misbehave_untrapped, QAction* associate);

  // The settings window, loaded (not shown) on first use; other windows read its switches.
  Form_Runora_settings& settings_window();

  void item_show_settings_Click();
  // Divides 10 by 0 under the trap: the report names "Misbehave of Form Form_Runora".
  void Misbehave();
  // The same division with no trap: the failure reaches the program's last stop.
  void Misbehave_untrapped();
  void item_associate_Click();

 private:
  QWidget* main_window_;
  std::function<Compensations()> current_delays_;
  std::function<void()> compensations_changed_;
  Form_Runora_settings* settings_ = nullptr;  // owned by the main window as its child
};

}  // namespace runora
