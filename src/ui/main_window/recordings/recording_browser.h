#pragma once
// RecordingBrowser: opening a recorded heat for review (open dialog, "Open last heat", the command
// line, after a heat finish), closing it, the heat labels without an event file ("Test"), and the
// two recording reports ("XW3 Properties", "File properties").
//
// Integration (main window): construct after FrameReview and ResultBoard; place heat_frame()
// (Frame_heat) and file_frame() (Frame_File) into the layout. Call Handle_Open(path) for a path on
// the command line and after a heat finish; Do_Close() before the camera starts. The heat lifecycle
// reads event_caption()/heat_number_caption() for the next file name and calls Update_File_Size().
// Menu commands enabled and connected here: item_open_file, item_last_heat, item_close_file,
// item_xw3_properties, item_file_properties.
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <string>

#include "main_window/main_menu.h"

class QLabel;
class QLineEdit;
class QMainWindow;
class QSpinBox;
class QWidget;

namespace runora {

class cls_VideoFile_handler;
class FrameReview;
class ResultBoard;

struct RecordingBrowserHost {
  std::function<void()> clear_running_arm;     // performance display
  std::function<void()> stop_cameras;          // Do_Stop_Cams
  std::function<void()> hide_control_status;   // Frame_Control_status
  // Asked before a menu command opens a recording ("Open Runora file", "Open last heat"): a running
  // heat is ended first when the operator agrees, an initiated one refuses; false stops the command.
  std::function<bool(const std::string& command)> may_open_recording;
  // The open dialog; returns the chosen path or nothing. Empty: a QFileDialog.
  std::function<std::optional<std::string>(const std::string& start_folder)> choose_file;
};

class RecordingBrowser : public QObject {
  Q_OBJECT
 public:
  RecordingBrowser(cls_VideoFile_handler& recording, FrameReview& review, ResultBoard& results, const MainMenu& menu,
                   RecordingBrowserHost host, QMainWindow* main_window);
  ~RecordingBrowser() override;

  QWidget* heat_frame() const { return heat_frame_; }  // Frame_heat
  QWidget* file_frame() const { return file_frame_; }  // Frame_File

  void item_open_file_Click();
  bool Handle_Open(const std::string& path);  // true when the recording is open for review
  void item_last_heat_Click();
  void Do_Close();
  void Display_Heat_Data();
  // The heat labels from the open recording's header: number, name, event, length.
  void show_recording_heat_labels();
  void item_xw3_properties_Click();
  void item_file_properties_Click();
  std::string file_properties_report();
  void Update_File_Size(const std::string& path);

  QString event_caption() const;        // Label_event
  QString heat_number_caption() const;  // Label_heat_num

 private:
  void build_frames(QWidget* parent);
  void connect_menu(const MainMenu& menu);

  cls_VideoFile_handler& recording_;
  FrameReview& review_;
  ResultBoard& results_;
  RecordingBrowserHost host_;
  QMainWindow* main_window_;
  QWidget* heat_frame_ = nullptr;
  QWidget* file_frame_ = nullptr;
  QSpinBox* heat_selector_ = nullptr;
  QLabel* label_heat_num_ = nullptr;
  QLabel* label_heat_name_ = nullptr;
  QLabel* label_event_ = nullptr;
  QLabel* label_heat_length_ = nullptr;
  QLabel* label_day_ = nullptr;
  QLineEdit* text_filename_ = nullptr;
  QLabel* label_read_framesize_ = nullptr;
  QLabel* label_filesize_ = nullptr;
  std::string m_Open_path;
  std::string m_Last_folder;
};

}  // namespace runora
