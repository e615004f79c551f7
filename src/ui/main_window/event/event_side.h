#pragma once
// EventSide: the main window's side of the race card. It owns the event editor (loaded hidden at
// start-up), the competitors window and the heat-data panel Frame_dogs_Heat; it fills the heat
// labels of the next heat from the race card (Display_Heat_Data), follows the heat selector, runs
// the menu commands "Event registration", "Open Event file", "No Event File" and "Dog names", and
// answers the heat road's questions for event, heat and dog names.
//
// Integration (main window): construct after RecordingBrowser with its heat frame (Frame_heat:
// UpDown_heat, Label_heat_num, Label_Heat_name, Label_event, Label_heat_length, Label_day); place
// heat_data_panel() into the control column (the heat selector is connected here); call load_editor() during start-up and Display_Heat_Data() when the next heat is shown again.
#include <QObject>

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "main_window/heat/heat_host.h"
#include "main_window/main_menu.h"

class QGroupBox;
class QLabel;
class QMainWindow;
class QSpinBox;
class QWidget;

namespace runora {

class cls_VideoFile_handler;
class Form_event_registration;
class Form_heat_competitors;

struct EventSideHost {
  std::function<bool()> recording_open;      // a recording is open for review
  std::function<bool()> recording_writable;  // ... and names may be written into it
  std::function<void()> Handle_results;      // recompute and show the open recording's result
  std::function<void()> show_test_labels;    // the heat labels with no race card ("Test")
  // The editor's open dialog (tests script it); empty: a QFileDialog.
  std::function<std::optional<std::string>(const std::string& title, const std::string& folder,
                                           const std::string& filter)>
      choose_file;
};

class EventSide : public QObject {
  Q_OBJECT
 public:
  EventSide(cls_VideoFile_handler& recording, QWidget* heat_frame, const MainMenu& menu, EventSideHost host,
            QMainWindow* main_window);
  ~EventSide() override;

  QGroupBox* heat_data_panel() const { return Frame_dogs_Heat; }
  Form_event_registration& editor() const { return *editor_; }
  Form_heat_competitors& competitors() const { return *competitors_; }

  // Start-up: the editor loads the stored race card (hidden).
  void load_editor();
  void Display_Heat_Data();
  void UpDown_heat_Change();
  void item_event_registration_Click();
  void item_open_event_file_Click();
  void item_No_event_file_Click();
  void item_dog_names_Click();
  // A race card written by the track window: it becomes the one in use, from its first heat.
  void use_race_card(const std::string& path);

  // g_Event_File_Valid, and the names a new recording of `heat` takes from the race card.
  bool event_file_valid() const;
  HeatNames heat_names(int heat) const;

 private:
  void build_panel(QWidget* parent);
  void paint_badges();
  bool recording_open() const;

  cls_VideoFile_handler& recording_;
  EventSideHost host_;
  Form_event_registration* editor_ = nullptr;
  Form_heat_competitors* competitors_ = nullptr;

  // Frame_heat, owned by the recording browser.
  QSpinBox* UpDown_heat = nullptr;
  QLabel* Label_heat_num = nullptr;
  QLabel* Label_Heat_name = nullptr;
  QLabel* Label_event = nullptr;
  QLabel* Label_heat_length = nullptr;
  QLabel* Label_day = nullptr;
  // Frame_dogs_Heat, "Heat data".
  QGroupBox* Frame_dogs_Heat = nullptr;
  QLabel* Label_event_name = nullptr;
  QLabel* Label_event_file = nullptr;
  QLabel* Label_heat_number2 = nullptr;
  QLabel* Label_heat_name2 = nullptr;
  std::array<QLabel*, 6> Picture_dognum{};
  std::array<QLabel*, 6> Label_dog{};
};

}  // namespace runora
