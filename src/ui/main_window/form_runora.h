#pragma once
// The main window "Runora HDMI": owns the widgets and composes one collaborator per concern —
// the heat road, the frame display, the box buttons and results window, the recording browser,
// the capture displays, the start switch and lamp, the capture folder, the key filter — and answers
// their questions about folder, names, geometry, board and settings.
#include <QMainWindow>

#include <memory>
#include <string>

#include "main_window/heat/heat_host.h"
#include "main_window/heat/heat_widgets.h"
#include "main_window/main_menu.h"
#include "timing/compensations.h"

class QLabel;
class QPushButton;
class QSpinBox;

namespace runora {

class CaptureDisplays;
class CaptureFolder;
class EventSide;
class CaptureHdmiCamera;
class DibPictureBoxTarget;
class FrameReview;
class RecordingBrowser;
class ResultBoard;
class ResultsOutput;
class ControlBox;
class HeatLifecycle;
class InfraCommands;
class KeyFilter;
class PhotoFinishPrint;
class SingleInstanceLock;
class StartSwitch;
class TrackWindow;
class cls_Capture_HDMI;
class cls_VideoFile_handler;

class Form_Runora : public QMainWindow, private HeatHost {
  Q_OBJECT
 public:
  explicit Form_Runora(QWidget* parent = nullptr);
  ~Form_Runora() override;

  // The start-up sequence. False when the program must end (board library unusable, another
  // instance running); the message has been shown.
  bool Form_Load(const std::string& command_line_path = {});

  const MainMenu& main_menu() const { return menu_; }
  InfraCommands& infra_commands() const { return *infra_; }
  HeatLifecycle& heat() const { return *heat_; }
  StartSwitch& start_switch() const { return *start_switch_; }
  cls_VideoFile_handler& recording() const { return *obj_XW3_Handler; }
  cls_Capture_HDMI& channel() const { return *obj_Capture_HDMI; }
  CaptureFolder& capture_folder_object() const { return *capture_folder_; }
  KeyFilter& key_filter() const { return *key_filter_; }
  FrameReview& review() const { return *review_; }
  ResultBoard& result_board() const { return *board_; }
  ResultsOutput& results_output() const { return *results_output_; }
  RecordingBrowser& browser() const { return *browser_; }
  PhotoFinishPrint& print_commands() const { return *print_; }
  EventSide& event_side() const { return *event_; }
  CaptureDisplays& displays() const { return *displays_; }

  // Shutdown: the menu command Exit and closing the window both end here.
  void Runora_End();
  void Arrange_form() override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Form_Resize: a visible results window follows the main window into and out of the task bar.
  void changeEvent(QEvent* event) override;

 private:
  void build_controls();
  void connect_commands();
  void show_track_window();
  void build_collaborators(QWidget* central);
  int available_picture_height() const;
  void camera_stopped_by_source(const std::string& reason);

  // HeatHost
  std::string capture_folder() const override;
  bool Validate_Folder() override;
  std::string heat_number_text() const override;
  bool event_file_valid() const override;
  HeatNames heat_names(std::int32_t heat) const override;
  std::int16_t crop_x() const override;
  std::int16_t crop_y() const override;
  std::string goal_line_text(int index) const override;
  Compensations compensations() const override { return compensations_; }
  bool board_attached() const override;
  std::string board_serial() const override;
  bool auto_init() const override;
  bool open_after_finish() const override;
  bool escape_held() const override;
  void Check_Attached() override;
  void Do_Close() override;
  void open_last_heat() override;
  bool live_view() const override;
  void set_live_view(bool on) override;
  void select_goal_camera() override;
  void draw_live_overlay(DibPictureBox& picture) override;

  MainMenu menu_;
  Compensations compensations_;  // g_Split_compensation, g_Goal_compensation, g_Box_delay
  InfraCommands* infra_ = nullptr;  // settings window, trap tests, file association
  std::unique_ptr<cls_VideoFile_handler> obj_XW3_Handler;
  std::unique_ptr<cls_Capture_HDMI> obj_Capture_HDMI;
  std::unique_ptr<CaptureHdmiCamera> camera_;
  std::unique_ptr<SingleInstanceLock> instance_lock_;
  HeatLifecycle* heat_ = nullptr;
  StartSwitch* start_switch_ = nullptr;
  CaptureFolder* capture_folder_ = nullptr;
  KeyFilter* key_filter_ = nullptr;
  FrameReview* review_ = nullptr;
  ResultBoard* board_ = nullptr;
  ResultsOutput* results_output_ = nullptr;  // results file and live board
  RecordingBrowser* browser_ = nullptr;
  PhotoFinishPrint* print_ = nullptr;  // the Print menu
  EventSide* event_ = nullptr;
  std::unique_ptr<DibPictureBoxTarget> arm_target_;
  std::unique_ptr<CaptureDisplays> displays_;

  HeatWidgets w_;
  QWidget* Frame_controls_ = nullptr;
  ControlBox* Frame_Control_box_ = nullptr;
  QLabel* Label_heat_num_ = nullptr;
  QSpinBox* UpDown_heat_ = nullptr;
  QLabel* Label_board_backend_ = nullptr;
  QLabel* Label_Phidget_attached_ = nullptr;
  QPushButton* Label_capture_folder_ = nullptr;
  QPushButton* Command_show_track_ = nullptr;
  TrackWindow* track_window_ = nullptr;

  std::string m_Print_Dog_Name;  // the dog name a frame print carries; emptied by moving the slider
  bool ending_ = false;
};

}  // namespace runora
