#pragma once
// The road of one heat on the main window: camera on and off, the new recording, the start and
// its clock, the heat window stored while the capture contact is held and appended when it
// opens, finish and abort, the frame handler and the two displays of a running heat.
#include <QObject>

#include <cstdint>
#include <functional>
#include <string>

#include "main_window/heat/heat_widgets.h"
#include "main_window/heat/start_sound.h"
#include "main_window/click_debounce.h"

class QTimer;

namespace runora {

class cls_VideoFile_handler;
class Frm_progress;
class HeatCamera;
class HeatHost;

// The capture displays that follow the running camera: the rate label, the running arm's box and
// the performance window. When the main window hands them over they show the rate and clear the
// arm; the heat road keeps only the silent-camera warning, which it alone can judge.
struct RunningDisplays {
  std::function<void()> clear_arm;       // the camera stopped
  std::function<void()> frame_received;  // once per frame event
};

class HeatLifecycle : public QObject {
  Q_OBJECT
 public:
  // Everything passed in outlives this object; `owner` parents the timers and the progress window.
  HeatLifecycle(QWidget* owner, HeatWidgets widgets, HeatCamera& camera, cls_VideoFile_handler& recording,
                HeatHost& host);
  ~HeatLifecycle() override;

  void set_running_displays(RunningDisplays displays) { displays_ = std::move(displays); }

  // Buttons and their debounces (the widgets are connected to these by the constructor).
  void Command_start_camera_Click();
  void Command_initiate_file_Click();
  void Command_start_heat_Click();
  void Cmd_capture_MouseDown();
  void Cmd_capture_MouseUp();
  void Command_finish_Click();

  // Steps, also called by the start switch and the board.
  void Start_camera();
  void Stop_Camera();
  void Do_Stop_Cams();
  void Stop_all_cams();
  // Stops the cameras after a failure in the frame path or the board's input handling; frame
  // events are ignored from then on.
  void Stop_after_error();
  void Handle_Start();
  void Handle_Capture_Start();
  void Handle_Capture_End();
  void Do_Heat_Finish();
  void Do_Abort();
  void HDMI_event();
  void Update_heat_time();
  void Update_File_Size(const std::string& path);
  // Timer_2: the measured frame rate, or that the camera has fallen silent.
  void Update_Running_Fps();

  // ---- the heat owns its file, its crop and its frames ----
  // From "Initiate file" until "Heat finish" the heat's recording, its crop and its heat window
  // belong to it: a command that would change them is refused with a message naming the command
  // and the recording (true when refused).
  bool refuse_while_heat_owns_file(const std::string& command);
  // A command that would end a running heat (exit, opening a recording) asks first; on OK the
  // heat is finished as "Heat finish" does, captured frames appended. True when the command may go
  // ahead: no heat was running, or the operator ended it.
  bool end_running_heat_for(const std::string& what);
  // Opening a recording for review: asks to end a running heat, refuses while an initiated heat
  // waits for its start (the review would stop the camera and take the recording object).
  bool may_open_recording(const std::string& command);
  // The crop size chosen from the menu: refused while a heat owns its file; otherwise a running
  // camera crops to it from the next frame on, so the new recording's size and its frames agree.
  bool crop_change_allowed();
  void crop_changed(std::int16_t width, std::int16_t height);

  // State the other parts of the window and the tests read.
  bool camera_running() const { return m_Cameras_running; }
  std::int32_t heat_start() const { return m_Heat_start; }
  std::int32_t start_pc_mill() const { return m_Start_PC_mill; }
  std::int32_t start_local_mill() const { return m_Start_local_mill; }
  bool capturing() const { return m_Capturing; }
  const std::string& current_file() const { return m_Current_file; }
  bool stopped_after_error() const;
  void set_ending() { g_Ending = true; }
  int start_sounds() const { return sound_.plays(); }
  QTimer* Timer1() const { return Timer1_; }
  QTimer* Timer_2() const { return Timer_2_; }
  Frm_progress* progress_window() const { return progress_; }

  static constexpr std::int32_t kSilentCameraMill = 1500;

 signals:
  // The heat of this recording has started; its recording is closed after the finish.
  void heat_started(const QString& recording_path);
  void heat_finished(const QString& recording_path);

 private:
  void initiate_file();
  void fill_header_names();
  void append_heat_window();
  // A heat window still open (capture contact or button held) when the camera is stopped or the
  // heat ends: its frames are appended first, never dropped.
  void end_open_heat_window();
  // A recording initiated before the camera's rate was measured (auto-initiate at the start
  // switch) gets its rate, and the interlaced flag that follows from it, at its first append.
  void settle_frame_rate();
  std::string time_of_day_text() const;
  // The one place the running state changes; the button's caption ("Start camera" while stopped,
  // "Stop camera" while running) follows it.
  void set_cameras_running(bool running);

  QWidget* owner_;
  HeatWidgets w_;
  HeatCamera& camera_;
  cls_VideoFile_handler& recording_;
  HeatHost& host_;
  RunningDisplays displays_;
  StartSound sound_;
  QTimer* Timer1_ = nullptr;
  QTimer* Timer_2_ = nullptr;
  Frm_progress* progress_ = nullptr;

  bool m_Cameras_running = false;
  std::int32_t m_Heat_start = 0;
  std::int32_t m_Start_PC_mill = 0;
  std::int32_t m_Start_local_mill = 0;
  bool m_Capturing = false;
  std::string m_Current_file;
  // A start has been written into m_Current_file: only a started heat becomes the "last heat".
  bool start_in_file_ = false;
  bool g_Ending = false;
  bool camera_silent_shown_ = false;
  std::int32_t last_frame_mill_ = 0;

  ClickDebounce camera_click_{999, true};
  ClickDebounce heat_click_{999, true};
  ClickDebounce capture_press_{300, false};
  ClickDebounce capture_release_{300, false};
};

}  // namespace runora
