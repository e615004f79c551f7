#pragma once
// Form_event_registration, "Runora HDMI event registration": where the operator prepares the race
// card of an event — creates or opens an event file, types the event name and day, steps through
// the heats entering each heat's name, start time, length and the dogs of boxes 1 to 6, or imports
// the dog names from a text file. It holds the one event document of the program and answers the
// main window's and the competitors window's questions for event, heat and dog names.
//
// Two states: no file open (heat and dog fields refuse every key with a beep, label "No event
// file") and file open (fields write into the document; leaving a field or the window saves).
//
// Integration: the main window makes it hidden at start-up and runs Form_Load(); its host callback
// refreshes the main window's heat display whenever the race card in use changes. "Print form"
// puts the window's picture on the current printer through the shared print steps.
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "event/event_document.h"

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QSpinBox;

namespace runora {

class Form_Runora_SpeakerCard;

struct EventEditorHost {
  // The race card in use or its contents changed: the main window shows its heat data again.
  std::function<void()> event_changed;
  // An open dialog (title, start folder, filter such as "xml Files (*.xml)"): the chosen path or
  // nothing. Empty: a QFileDialog.
  std::function<std::optional<std::string>(const std::string& title, const std::string& folder,
                                           const std::string& filter)>
      choose_file;
};

class Form_event_registration : public QWidget {
  Q_OBJECT
 public:
  explicit Form_event_registration(EventEditorHost host = {}, QWidget* owner = nullptr);
  ~Form_event_registration() override;

  // Loading the window: the stored current_event_file is opened when it exists (or reported as
  // "Stored Event File name not found!" / "Invalid Event File! ").
  void Form_Load();

  // ---- what other windows ask (empty text when no file is open or the element is missing) ----
  std::string Event_name() const;
  std::string Heat_Name(int heat) const;
  std::string Heat_Length(int heat) const;
  std::string Reg_Dog_Name(int heat, int box) const;  // does not ask whether a file is open
  std::string Get_day() const;
  // Text_event_name and Text_day as typed.
  std::string event_name_field() const;
  std::string day_field() const;
  // g_Event_File_Path and g_Event_File_Valid.
  const std::string& event_file_path() const { return m_Event_File_Path; }
  bool event_file_valid() const { return m_Event_File_Valid; }
  bool event_file_open() const { return m_File_open; }
  int current_heat() const { return m_Current_heat; }
  const EventDocument& document() const { return m_Doc; }

  // ---- commands ------------------------------------------------------------------------------
  void item_open_event_file_Click();
  // Opens the file at `path` as the open dialog's choice does (the track window's race card).
  void open_event_file(const std::string& path);
  void item_create_file_Click();
  void item_close_event_file_Click();
  void Import_Dogs();
  void item_print_speaker_card_Click();
  // The main window's "No Event File": no race card in use any more; the editor closes its file.
  void No_Event_File();
  void Update_Event_file_name();
  void Load_Heat_Data();
  void Update_heat();
  // Saves the document when it has changes (XML_to_File), reporting failures; true when the file
  // on disk now holds the document.
  bool save();
  Form_Runora_SpeakerCard& speaker_card();

 public slots:
  // "Print form": the print rule, the progress window, the editor's picture on the printer.
  void intem_print_form_Click();

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build();
  void Parse_XML_file();
  void fill_Boxes();
  void heat_selector_changed(int value);
  void set_heat(int heat);
  void write_field(const char* routine, const std::function<void()>& write);
  void field_left(QObject* field);
  void replace_document();
  void set_file_open(bool open);
  void event_changed();
  std::optional<std::string> choose(const std::string& title, const std::string& folder, const std::string& filter);

  EventEditorHost host_;
  EventDocument m_Doc;
  std::string m_Event_File_Path;
  bool m_Event_File_Valid = false;
  bool m_File_open = false;
  int m_Current_heat = 1;
  bool m_Dirty = false;         // the document has changes the file does not have
  bool m_Saving = false;        // a save's message is up: no second save from the deactivation
  bool m_Importing = false;
  std::uint64_t m_Generation = 0;  // counts replacements of the document

  QMenuBar* menu_bar_ = nullptr;
  QAction* item_print_form_ = nullptr;
  QLabel* Label_event_filename = nullptr;
  QLineEdit* Text_event_name = nullptr;
  QLineEdit* Text_day = nullptr;
  QGroupBox* Frame_boxes = nullptr;
  std::array<QLabel*, 6> Picture_box{};
  std::array<QLineEdit*, 6> Text_Dog_Name{};
  QSpinBox* UpDown_heat = nullptr;
  QLineEdit* Text_heatName = nullptr;
  QLineEdit* Text_heat_start_time = nullptr;
  QLineEdit* Text_heatLength = nullptr;
  Form_Runora_SpeakerCard* speaker_card_ = nullptr;
};

}  // namespace runora
