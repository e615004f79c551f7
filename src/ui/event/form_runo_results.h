#pragma once
// Form_Runo_Results, "Runora HDMI Results": the ranked result of the open recording with event,
// heat, start time, box delay and one row per dog (rank, box colour, name, time, split, dead-heat
// marker). Renaming event, heat and dog, "Clear all results", "Export results to Clipboard";
// clicks on a row move the main window's frame review to that dog.
//
// Beside the operator's times, in its own colour, the automatic provisional reading ("Auto"): each
// box's time read from the pictures with its confidence, or "not read" with the reason; "Accept"
// takes one box's reading, "Accept all" every box the operator has not timed.
//
// Integration: the result board makes this window and fills it with show_rows() and
// show_auto_reading(); the host's callbacks reach the main window. The window keeps no result of its
// own beyond what it shows.
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "autoread/auto_reading.h"
#include "timing/ranked_result.h"

class QAction;
class QLabel;
class QMenuBar;
class QPushButton;

namespace runora {

class cls_VideoFile_handler;
class PrintJob;

struct ResultsWindowHost {
  cls_VideoFile_handler* recording = nullptr;       // the open recording (read-only flag, names, header)
  std::function<void()> redisplay;                  // Load, sort and display the result again
  std::function<void()> clear_all_results;          // Clear_all_Results of the main window
  std::function<void(std::int16_t box)> goto_box;   // GoTo_Box / GoTo_rank of that row's box
  std::function<void(std::int32_t split)> goto_split;
  std::function<void(const std::string&)> set_print_dog_name;
  std::function<void()> focus_slider;               // the main window's Slider_play
  std::function<void()> read_automatically;         // starts the automatic reading of the open recording
  std::function<void(std::int16_t box)> accept_auto;  // takes one box's automatic reading
  std::function<void()> accept_auto_all;            // takes every untimed box's automatic reading
};

// What the "Auto" column shows: the reading of the open recording (or none yet) and a status line.
struct AutoReadingShown {
  const AutoReading* reading = nullptr;
  std::string status;
  bool running = false;
};

// The heading texts of one display.
struct ResultsHeading {
  std::string event;
  std::string heat_id;
  std::string heat_name;
  std::string started;  // "runo_start_datetime"
  std::int32_t box_delay = 0;
};

class Form_Runo_Results : public QWidget {
  Q_OBJECT
 public:
  explicit Form_Runo_Results(ResultsWindowHost host, QWidget* owner = nullptr);
  ~Form_Runo_Results() override;

  // Display_Result_Array's writing part: the heading and the six ranked rows as given.
  void show_rows(const ResultsHeading& heading, const std::vector<RankedResultRow>& rows);
  void Clear_Results_Display();
  // The automatic reading beside the rows; shown again with every show_rows().
  void show_auto_reading(const AutoReadingShown& shown);
  // Label_auto_N's text (row 1..6), for tests and the accessibility name.
  QString auto_text(int row) const;
  std::string Export_to_Clipboard();  // also returns the text put on the clipboard
  void item_clear_results_Click();
  // "Print": the print rule, Label_printed filled, the window's picture printed, Label_printed emptied.
  void item_print_Click();
  // The window's picture on the job's printer, 800 twips from the left and 1200 from the top.
  bool Doprintform(PrintJob& job);
  QString printed_text() const;  // Label_printed
  void rename_event();
  void rename_heat();
  void rename_dog(int row);  // 1..6
  void rank_clicked(int row);
  void box_clicked(int row);
  void split_clicked(int row);
  void name_released(int row);
  const std::vector<RankedResultRow>& rows() const { return rows_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build();
  bool refuse_read_only();
  void restore_position();
  void store_position();

  ResultsWindowHost host_;
  QMenuBar* menu_bar_ = nullptr;
  QLabel* event_name_ = nullptr;
  QLabel* heat_id_ = nullptr;
  QLabel* heat_name_ = nullptr;
  QLabel* heat_started_ = nullptr;
  QLabel* box_delay_ = nullptr;
  QLabel* printed_ = nullptr;
  struct Row {
    QLabel* rank = nullptr;
    QLabel* box = nullptr;
    QLabel* name = nullptr;
    QLabel* time = nullptr;
    QLabel* reading = nullptr;  // how the time was read, when not by a plain click
    QLabel* split = nullptr;
    QLabel* margin = nullptr;  // distance behind the dog in front, in lengths
    QLabel* dead_circle = nullptr;
    QLabel* automatic = nullptr;  // the automatic reading of the row's box
    QPushButton* accept = nullptr;
  };
  void fill_auto_column();
  std::array<Row, 6> row_widgets_{};
  std::vector<RankedResultRow> rows_;
  std::optional<AutoReading> auto_reading_;
  std::int32_t box_delay_ms_ = 0;
  QLabel* auto_status_ = nullptr;
  QPushButton* accept_all_ = nullptr;
  QPushButton* read_auto_ = nullptr;
  bool position_restored_ = false;
};

}  // namespace runora
