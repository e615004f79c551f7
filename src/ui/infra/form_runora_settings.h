#pragma once
// Form_Runora_settings, "Runora HDMI Settings": the box delay, the goal camera delay, the goal
// camera's readout time and the switches. Every change goes to the settings file at once; a delay change then makes the main
// window read the delays again, so it takes effect immediately. Other windows read the switches
// from the check boxes; the file is the source of truth because loading reads the three keys.
#include <QWidget>

#include <functional>

#include "timing/compensations.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QVBoxLayout;

namespace runora {

class Form_Runora_settings : public QWidget {
  Q_OBJECT
 public:
  // `current_delays` gives the delays the main window last read (shown when the window loads);
  // `compensations_changed` re-reads them after a delay field changed.
  Form_Runora_settings(std::function<Compensations()> current_delays, std::function<void()> compensations_changed,
                       QWidget* parent = nullptr);

  std::function<void()> on_compensations_changed;

  bool auto_init() const;            // "Automatically initiate file on start signal"
  bool show_printer_dialog() const;  // "Show printer dialog on Print commands"
  bool open_after_finish() const;    // "Automatically open last heat after Heat Finish"

 private:
  void Form_Load(const Compensations& current);
  void delay_changed(const char* key, const QString& text);
  // Frame_readout: "Readout time (ms)" of the goal camera, with what it means and how to measure it.
  void add_readout_frame(QVBoxLayout* layout);
  // Frame_board: which backend stands for the board and, for GPIO, its chip and lines (section
  // "board"); read at the next start of the program.
  void add_board_frame(QVBoxLayout* layout);

  QCheckBox* Check_Auto_init_ = nullptr;
  QCheckBox* Check_print_dialog_ = nullptr;
  QCheckBox* Check_pdf_beside_recording_ = nullptr;
  QCheckBox* Check_open_after_finish_ = nullptr;
  QLineEdit* Text_Box_delay_ = nullptr;
  QLineEdit* Text_goalcam_delay_ = nullptr;
  QLineEdit* Text_goal_readout_ = nullptr;
  QComboBox* Combo_board_backend_ = nullptr;
};

}  // namespace runora
