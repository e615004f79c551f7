#pragma once
// Form_heat_competitors, "Runora HDMI heat competitors": puts the heat name and the six dog names
// of a heat of the race card into the recording open in the main window, so that its result and
// printouts carry the right names. Choosing a heat number copies that heat's registered dogs into
// the recording; every name can also be typed. The main window opens it from "Dog names".
//
// Names reach the recording's header in memory at once (the result is shown again), and its file
// a second after the last change, with "Update current file", and when the window closes.
#include <QWidget>

#include <array>
#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTimer;

namespace runora {

class cls_VideoFile_handler;
class Form_event_registration;

struct CompetitorsHost {
  // A recording is open for review and may be written (not read-only, no heat being recorded).
  std::function<bool()> recording_writable;
  std::function<void()> Handle_results;        // recompute and show the result
  std::function<void()> Display_Result_Array;  // show the result again after closing
};

class Form_heat_competitors : public QWidget {
  Q_OBJECT
 public:
  Form_heat_competitors(cls_VideoFile_handler& recording, const Form_event_registration& editor,
                        CompetitorsHost host, QWidget* owner = nullptr);
  ~Form_heat_competitors() override;

  // Loading: the fields show the open recording's names, the selector goes to the recording's
  // heat, and that heat's registered dogs are copied in (UpDown_heat_Change).
  void load_Dog_Names();
  void UpDown_heat_Change();
  void Command_update_Click();
  // Writes the recording's header when names were changed since the last write.
  void write_changes();
  bool changed() const { return m_Changed; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void name_changed(int box, const QString& text);
  void heat_name_changed(const QString& text);
  void mark_changed();
  bool writable() const;

  cls_VideoFile_handler& recording_;
  const Form_event_registration& editor_;
  CompetitorsHost host_;
  bool m_Changed = false;
  bool m_Filling = false;  // the fields are being filled from the recording itself
  std::string m_Changed_file;  // the recording the unwritten names belong to
  QTimer* write_timer_ = nullptr;

  QSpinBox* UpDown_heat = nullptr;
  QLabel* Label_heatno = nullptr;
  QLineEdit* Text_Heat_name = nullptr;
  std::array<QLabel*, 6> Picture_box{};
  std::array<QLineEdit*, 6> Text_dog_name{};
  QPushButton* Command_update = nullptr;
};

}  // namespace runora
