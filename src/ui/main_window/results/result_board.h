#pragma once
// ResultBoard: the box buttons of the main window ("Set Goal times" / "Set Split times"). A box
// click gives that box the time of the frame on screen and writes the header to the file at once;
// the toggles "+ 1/100", "No Time" (its kind chosen with the right button) and "Dead heat" arm the
// next click; "Split"/"Goal" switches the mode. After every change the result is shown again.
//
// Integration (main window): construct after FrameReview with the recording, the review, the menu
// and a host; place panel() (Frame_settimes, hidden until a recording is open) into the layout.
// results_window() is the results window, made here as a tool window of `main_window`.
// Handle_results() shows the open recording's result; enter_goal_mode() starts every opened recording
// in goal mode; clear_display() empties the results window when a recording closes.
// Menu commands enabled and connected here: item_show_result; the pop-up Menu_notime gets its three
// items (item_disqualified, item_DNF, item_NoRank) here.
#include <QObject>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include <QString>

#include "main_window/click_debounce.h"
#include "main_window/main_menu.h"
#include "timing/box_times.h"
#include "timing/compensations.h"

class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QWidget;

namespace runora {

class cls_VideoFile_handler;
class FrameReview;
class Form_Runo_Results;
class NoseMarks;
class AutoReadingRunner;

struct ResultBoardHost {
  std::function<Compensations()> compensations;  // g_Box_delay and the camera compensations
  std::function<void(const std::string&)> set_print_dog_name;  // m_Print_Dog_Name; optional
  std::function<void()> result_shown;  // the result on show may have changed (results file, live board); optional
};

class ResultBoard : public QObject {
  Q_OBJECT
 public:
  ResultBoard(cls_VideoFile_handler& recording, FrameReview& review, const MainMenu& menu, ResultBoardHost host,
              QWidget* main_window);
  ~ResultBoard() override;

  QGroupBox* panel() const { return frame_; }  // Frame_settimes
  Form_Runo_Results& results_window() const { return *results_; }

 signals:
  // The results window changed a text of the open recording (event, heat or dog name): the
  // labels that show the recording's heat follow it.
  void recording_texts_changed();

 public:

  // Load, sort, display, Set_Buttons.
  void Handle_results();
  void Set_Buttons();
  void enter_goal_mode();  // goal line in the review, Display_Goal_times
  // The review's line view set to goal or split, and the board's captions and toggles after it.
  void Display_Goal_times();
  void Display_Split_times();
  void clear_display();    // results window Clear_Results_Display
  void show_results_window();

  // The buttons' handlers (tests click the buttons by object name).
  void Command_BOX_set_time_Click(int index);  // index 0..5 = box 1..6
  void Cmd_add_hundredth_Click();
  void Cmd_Notime_Click();
  void Cmd_DeadHeat_Click();
  void choose_no_time_kind(NoTimeKind kind);  // Menu_notime items
  void Cmd_Split_Click();
  void Clear_all_Results();
  // "Mark nose": arms or ends the two-click reading; with two marks set, a box button stores the
  // interpolated crossing instead of the frame's time.
  void Cmd_mark_nose_Click();
  NoseMarks& nose_marks() const { return *nose_marks_; }
  // The automatic provisional reading: run for a heat just recorded when it is shown, and on demand.
  AutoReadingRunner& auto_reading() const { return *auto_; }
  void read_automatically();
  // Takes the box's automatic reading as a two-click reading is stored; never over a box with the
  // operator's time or code. accept_auto_reading_all takes every box it can.
  void accept_auto_reading(std::int16_t box);
  void accept_auto_reading_all();

  // m_Split_mode: the review reviews the split line, so box buttons set split times.
  bool split_mode() const;
  bool add_hundredth_armed() const { return m_Add_hundredth; }
  const ClickArming& arming() const { return arming_; }
  QMenu* notime_menu() const { return notime_menu_; }

 private:
  void build_panel(QWidget* parent);
  void connect_menu(const MainMenu& menu);
  bool refuse_read_only();
  void paint_toggle(QPushButton* button, bool armed);
  void Display_Result_Array();
  // Captions and toggles of the line view the review shows.
  void show_line_view();
  void show_auto_reading();
  void accept_auto_boxes(std::int16_t first, std::int16_t last);

  cls_VideoFile_handler& recording_;
  FrameReview& review_;
  ResultBoardHost host_;
  QGroupBox* frame_ = nullptr;
  std::array<QPushButton*, 6> box_buttons_{};
  QPushButton* add_hundredth_ = nullptr;
  QPushButton* notime_ = nullptr;
  QPushButton* dead_heat_ = nullptr;
  QPushButton* split_ = nullptr;
  QPushButton* mark_nose_ = nullptr;
  QLabel* nose_prompt_ = nullptr;
  NoseMarks* nose_marks_ = nullptr;
  AutoReadingRunner* auto_ = nullptr;
  QMenu* notime_menu_ = nullptr;
  Form_Runo_Results* results_ = nullptr;

  bool m_Add_hundredth = false;
  ClickArming arming_;
  ClickDebounce split_click_{299, true};
};

}  // namespace runora
