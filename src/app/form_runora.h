#pragma once
// The main window "Runora HDMI": owns the widgets and composes one collaborator per concern
// (heat lifecycle, result board, frame review, start switch, recording browser).
#include <QMainWindow>

#include "app/main_menu.h"
#include "timing/compensations.h"

namespace runora {

class InfraCommands;

class Form_Runora : public QMainWindow {
  Q_OBJECT
 public:
  explicit Form_Runora(QWidget* parent = nullptr);
  ~Form_Runora() override;

  const MainMenu& main_menu() const { return menu_; }
  InfraCommands& infra_commands() const { return *infra_; }

  // Shutdown: the menu command Exit and closing the window both end here.
  void Runora_End();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  MainMenu menu_;
  Compensations compensations_;  // g_Split_compensation, g_Goal_compensation, g_Box_delay
  InfraCommands* infra_ = nullptr;  // settings window, trap tests, file association
  bool ending_ = false;
};

}  // namespace runora
