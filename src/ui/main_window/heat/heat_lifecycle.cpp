/*
 * Drives one heat from camera start to finish. Debounced button clicks, and calls from the start
 * switch and the board, run the steps; the camera's frame callback feeds HDMI_event; Timer1
 * refreshes the heat clock every 50 ms and Timer_2 the rate display every second.
 * m_Cameras_running, m_Current_file (set by initiate_file, cleared by Do_Heat_Finish),
 * m_Heat_start (0 means no heat) and m_Capturing (frames being stored) tie the steps together. The
 * intended order is: start camera, initiate a file (or let the start auto-initiate), start the
 * heat, press and release capture one or more times, and finish. Each release appends the stored
 * window to the recording. The recording is opened only for a header write or an append and is
 * closed again right away, so a file found open means a review holds it, and the heat commands
 * beep or skip.
 */
#include "main_window/heat/heat_lifecycle.h"

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cmath>
#include <filesystem>
#include <system_error>
#include <vector>

#include "main_window/heat/frm_progress.h"
#include "main_window/heat/heat_camera.h"
#include "main_window/heat/heat_host.h"
#include "main_window/heat_texts.h"
#include "main_window/new_recording_path.h"
#include "capture/dib_picture_box.h"
#include "capture/frame_buffer_pool.h"
#include "capture/heat_frames.h"
#include "capture/running_fps_display.h"
#include "infra/error_handler.h"
#include "infra/error_locations.h"
#include "infra/program_globals.h"
#include "infra/settings_store.h"
#include "infra/trace.h"
#include "platform/clock.h"
#include "platform/do_sleep.h"
#include "platform/prompter.h"
#include "recording/video_file_handler.h"
#include "capture/crop_geometry.h"
#include "timing/row_time.h"
#include "timing/display_mill_time.h"
#include "timing/heat_window_rate.h"
#include "timing/slider_positions.h"

namespace runora {
namespace {

// HDMI_event draws the arm red while the heat window is being stored and blue otherwise.
constexpr std::uint32_t kArmBlue = 0xFF0000u;  // 0x00BBGGRR
constexpr std::uint32_t kArmRed = 0x0000FFu;
// set_cameras_running swaps the button's caption between these two.
const QString kStartCamera = QStringLiteral("Start camera");
const QString kStopCamera = QStringLiteral("Stop camera");

// Runs one step of a stop so that a failing step does not keep the next from running.
template <class F>
void stop_step(F&& step) {
  // Only std::exception is caught. The failure goes to the trace, and the remaining steps of
  // Stop_Camera still run.
  try {
    step();
  } catch (const std::exception& e) {
    Trace_Items("*Stop_Camera step failed: ", e.what());
  }
}

}  // namespace

HeatLifecycle::HeatLifecycle(QWidget* owner, HeatWidgets widgets, HeatCamera& camera,
                             cls_VideoFile_handler& recording, HeatHost& host)
    : QObject(owner), owner_(owner), w_(widgets), camera_(camera), recording_(recording), host_(host) {
  setObjectName(QStringLiteral("HeatLifecycle"));
  Timer1_ = new QTimer(this);
  Timer1_->setObjectName(QStringLiteral("Timer1"));
  Timer1_->setInterval(50);
  // Timer1 is created stopped. Only Handle_Start starts it, and the finish paths stop it.
  connect(Timer1_, &QTimer::timeout, this, [this] { Update_heat_time(); });
  Timer_2_ = new QTimer(this);
  Timer_2_->setObjectName(QStringLiteral("Timer_2"));
  Timer_2_->setInterval(1000);
  connect(Timer_2_, &QTimer::timeout, this, [this] { Update_Running_Fps(); });
  // Timer_2 runs from construction, but Update_Running_Fps returns early until a camera runs.
  // Start_camera restarts it after Stop_Camera has stopped it.
  Timer_2_->start();
  progress_ = new Frm_progress(owner);

  // The camera holds these callbacks into this object, and the destructor clears them again.
  camera_.HDMIreceived = [this] { HDMI_event(); };
  camera_.emergency_stop = [this] { Stop_after_error(); };

  // Gives the button its "Start camera" caption before any click is wired.
  set_cameras_running(false);
  connect(w_.Command_start_camera, &QPushButton::clicked, this, [this] { Command_start_camera_Click(); });
  connect(w_.Command_initiate_file, &QPushButton::clicked, this, [this] { Command_initiate_file_Click(); });
  connect(w_.Command_start_heat, &QPushButton::clicked, this, [this] { Command_start_heat_Click(); });
  connect(w_.Cmd_capture, &QPushButton::pressed, this, [this] { Cmd_capture_MouseDown(); });
  // Press and release go to separate handlers with separate debounces, so holding the button keeps
  // the heat window open until it is let go.
  connect(w_.Cmd_capture, &QPushButton::released, this, [this] { Cmd_capture_MouseUp(); });
  connect(w_.Command_finish, &QPushButton::clicked, this, [this] { Command_finish_Click(); });
  // The frame counter is visible only while a heat window is being stored.
  w_.Label_Coll_count->hide();
}

HeatLifecycle::~HeatLifecycle() {
  camera_.HDMIreceived = nullptr;
  camera_.emergency_stop = nullptr;
}

bool HeatLifecycle::stopped_after_error() const { return camera_.Stopped_after_error(); }

void HeatLifecycle::set_cameras_running(bool running) {
  m_Cameras_running = running;
  // Every change of the running state goes through here, so the caption cannot disagree with
  // m_Cameras_running.
  w_.Command_start_camera->setText(running ? kStopCamera : kStartCamera);
}

std::string HeatLifecycle::time_of_day_text() const {
  // Wall-clock text used only to stamp trace lines.
  return QTime::currentTime().toString(QStringLiteral("HH:mm:ss")).toStdString();
}

// ---- camera -------------------------------------------------------------------------------------

void HeatLifecycle::Command_start_camera_Click() {
  // A click rejected by the debounce, which is fed the time of each click, does nothing at all.
  if (!camera_click_.accept(timeGetTime())) return;
  try {
    Trace_Items("*Command_start_camera_Click, caption = ", w_.Command_start_camera->text().toStdString());
    // A camera whose source property is not yet found is set from the saved source before either
    // branch runs.
    if (!camera_.SourcePropFound()) camera_.Set_Source_from_Saved();
    // Starting and stopping both close any recording held for review, clear the file name and
    // blank the output picture.
    recording_.Close_File();
    w_.Text_filename->clear();
    w_.Picture_out->surface().Fill_with_RGB(0);
    w_.Picture_out->update();
    // The button toggles. While stopped, it closes a review (Do_Close), starts capture and turns
    // live view on. While running, it stops, and a held heat window is appended first.
    if (!camera_running()) {
      set_cameras_running(true);
      host_.Check_Attached();
      host_.Do_Close();
      Start_camera();
      host_.set_live_view(true);
    } else {
      Do_Stop_Cams();
      w_.Label_running_fps->clear();
    }
    // Both branches reset the clock label, lay the form out again and select the goal camera's
    // line.
    w_.Label_heat_time->setText(QStringLiteral("00:00,00"));
    host_.Arrange_form();
    host_.select_goal_camera();
    w_.Frame_dogs_Heat->hide();
    Trace_Text("*Command_start_camera_Click, end  ");
  } catch (const std::exception& e) {
    report_failure(kForm_Runora, "Command_start_camera_Click", e);
  }
}

void HeatLifecycle::Start_camera() {
  camera_.set_HDMI_Crop(host_.crop_x(), host_.crop_y());
  camera_.MaxFrames(0);
  camera_.Do_CROP(true);
  // The silent-camera watch counts from this moment, so the first frames get kSilentCameraMill to
  // arrive before "No frames!" is shown.
  last_frame_mill_ = timeGetTime();
  camera_silent_shown_ = false;
  camera_.Capture_Run();
  // Stop_Camera stops Timer_2, so each start has to restart it.
  Timer_2_->start();
}

void HeatLifecycle::Do_Stop_Cams() {
  // The held heat window is written before the camera stops and before the running flag drops, so
  // its frames go into the recording.
  end_open_heat_window();
  set_cameras_running(false);
  Stop_Camera();
}

void HeatLifecycle::Stop_Camera() {
  Trace_Text("*Stop_Camera");
  // The steps run in this order whatever fails: the rate timer, the capture, then the arm box. The
  // arm box is cleared by the handed-over displays when they exist; otherwise this code fills the
  // arm picture with a single colour.
  stop_step([this] { Timer_2_->stop(); });
  stop_step([this] { camera_.Stop_Capture(); });
  stop_step([this] {
    if (displays_.clear_arm) {
      displays_.clear_arm();
      return;
    }
    w_.Picture_arm->surface().Fill_with_RGB(0x00FFFFFFu);
    w_.Picture_arm->update();
  });
}

// Only the capture stops; m_Cameras_running, the button caption and Timer_2 are left as they were.
void HeatLifecycle::Stop_all_cams() { stop_step([this] { camera_.Stop_Capture(); }); }

void HeatLifecycle::Stop_after_error() {
  Stop_all_cams();
  // HDMI_event checks this mark first, so frame events that arrive after the stop are ignored for
  // the rest of the run.
  camera_.Mark_stopped_after_error();
  Trace_Text("*Stopped after error");
}

// ---- new recording ------------------------------------------------------------------------------

void HeatLifecycle::Command_initiate_file_Click() {
  try {
    Trace_Text("Command_initiate_file_Click");
    // A rate of 0 means the camera has not measured its frame rate yet. The header takes both the
    // rate and the interlaced flag derived from it.
    if (camera_.Running_Fps() == 0) {
      prompter().message("Waiting to measure camera fps!\r\n(See display under the rotating arm!)");
      return;
    }
    // An open file means a review holds the recording object.
    if (recording_.File_open()) {
      prompter().beep();
      return;
    }
    // A new file now would take the running heat's frames, timed from no start at all.
    if (m_Heat_start != 0 && refuse_while_heat_owns_file("Initiate file")) return;
    initiate_file();
  } catch (const std::exception& e) {
    report_failure(kForm_Runora, "Command_initiate_file_Click", e);
  }
}

void HeatLifecycle::initiate_file() {
  // A folder that is missing or cannot be written would take the heat's frames nowhere: the
  // operator is told here, before the heat, and no recording is started.
  if (!host_.Validate_Folder()) {
    Trace_Text("*Initiate refused: capture folder not usable");
    return;
  }
  // The label's text becomes part of the file name below, so without an event file the path
  // carries "No event".
  if (!host_.event_file_valid()) w_.Label_event->setText(QStringLiteral("No event"));
  const QDateTime now = QDateTime::currentDateTime();
  const DateTimeParts parts{now.date().year(), now.date().month(), now.date().day(),
                            now.time().hour(), now.time().minute(), now.time().second()};
  const std::string path = new_recording_path(host_.capture_folder(), w_.Label_event->text().toStdString(),
                                              host_.heat_number_text(), parts);
  m_Current_file = path;
  // The new file has no start in it yet. Handle_Start sets this flag once it writes one, and only
  // then does finish remember the file as the last heat.
  start_in_file_ = false;
  w_.Text_filename->setText(QString::fromStdString(path));

  // When capture_format_text yields nothing, the format text is left empty rather than failing the
  // initiation.
  recording_.Capture_texts(
      {camera_.Current_FriendlyName() + " / " + camera_.Current_PropertyString(),
       capture_format_text(camera_.HDMI_Sample_Dimensions(), camera_.HDMI_10_mill()).value_or(std::string()),
       host_.board_serial()});
  // The interlaced flag follows the rate measured now. If the recording's measured rate is still 0
  // at the first append, settle_frame_rate rewrites both.
  recording_.RGB_interlaced(rate_is_interlaced(camera_.Running_Fps()));
  recording_.File_name(path);
  recording_.Cropped_X(host_.crop_x());
  recording_.Cropped_Y(host_.crop_y());
  // The setters around this call reach the file only when Write_XML_Header writes them. The file
  // is then closed, so it is not held open between steps.
  recording_.Initiate_XW3_File(path);
  recording_.Running_Fps(camera_.Running_Fps());
  recording_.Runo_Goal_Finish(host_.goal_line_text(0));
  recording_.Runo_Goal_Split(host_.goal_line_text(1));
  fill_header_names();
  const Compensations c = host_.compensations();
  recording_.Runo_box_delay(std::to_string(c.box_delay));
  recording_.Runo_Goal_compensation(std::to_string(c.goal_compensation));
  recording_.Runo_Split_compensation(std::to_string(c.split_compensation));
  // The camera's readout goes with its pictures; a camera without one leaves the header as it was.
  const std::string readout = readout_text(c.goal_readout_ms);
  // A readout of "0" leaves the header field empty and writes no row position.
  recording_.Runo_Goal_readout(readout == "0" ? std::string() : readout);
  if (readout != "0") {
    // The camera reads its rows from its own top: say where the stored crop lies in its picture.
    const QStringList size = QString::fromStdString(camera_.HDMI_Sample_Dimensions()).split(QLatin1Char('*'));
    const int camera_width = size.size() == 2 ? size[0].toInt() : 0;
    const int camera_height = size.size() == 2 ? size[1].toInt() : 0;
    // A crop taller than the camera's picture has no place in it, so no rows are written.
    if (camera_width > 0 && camera_height >= host_.crop_y()) {
      const CropWindow crop = centred_crop(camera_width, camera_height, host_.crop_x(), host_.crop_y());
      recording_.Runo_Goal_readout_rows(crop.top, camera_height);
    }
  }
  recording_.Phidget_serial(host_.board_serial());
  recording_.Write_XML_Header();
  recording_.Close_File();
  Update_File_Size(path);
  Trace_Text("Command_initiate_file_Click, End");
}

void HeatLifecycle::fill_header_names() {
  if (host_.event_file_valid()) {
    // The heat number label is parsed as an integer; text that is not a number gives 0 by
    // QString::toInt.
    const std::int32_t heat = QString::fromStdString(host_.heat_number_text()).toInt();
    const HeatNames names = host_.heat_names(heat);
    // Boxes 1 to 6 take dogs[0] to dogs[5].
    for (std::int16_t box = 1; box <= 6; ++box)
      recording_.Runo_Dog_name(box, names.dogs[static_cast<std::size_t>(box - 1)]);
    recording_.Runo_event(names.event);
    recording_.Runo_Heat_ID(host_.heat_number_text());
    recording_.Runo_Heat_Name(names.heat_name);
  } else {
    // Without an event file the header gets fixed test names, and no dog names are set.
    recording_.Runo_event("Test Event");
    recording_.Runo_Heat_ID("1");
    recording_.Runo_Heat_Name("Test Heat");
  }
}

// ---- start and clock ----------------------------------------------------------------------------

void HeatLifecycle::Command_start_heat_Click() {
  if (!heat_click_.accept(timeGetTime())) return;
  Trace_Text("*Command_start_heat_Click");
  Handle_Start();
}

void HeatLifecycle::Handle_Start() {
  try {
    Trace_Text("Handle_Start, begin");
    // A nonzero m_Heat_start means a heat is already running, so a second start only beeps.
    if (m_Heat_start != 0) {
      prompter().beep();
      Trace_Items(time_of_day_text(), "*Heat already started!!");
      return;
    }
    // The time base of the heat belongs to the switch or the click: it is read before anything else.
    const std::int32_t start_pc = timeGetTime();
    const std::int32_t start_local = local_mill_of_day();
    if (recording_.File_open()) {
      prompter().beep();
      Trace_Items(time_of_day_text(), "*H_S File open!!");
      return;
    }
    // With no initiated file, the start either initiates one (auto_init) or refuses. The start
    // times were read above, so initiating does not delay the heat's time base.
    if (m_Current_file.empty()) {
      if (host_.auto_init()) {
        initiate_file();
      } else {
        prompter().beep();
        Trace_Items(time_of_day_text(), "*No current file!!");
        return;
      }
      // initiate_file returns without setting a path when the folder check fails, so this second
      // check catches that case.
      if (m_Current_file.empty()) return;  // the folder check refused the recording
    }
    // The start times are stored only after every check has passed; a refused start leaves the
    // earlier values as they were.
    m_Start_PC_mill = start_pc;
    m_Start_local_mill = start_local;
    recording_.Runo_heat_start_local(m_Start_local_mill);
    recording_.Runo_start_PC_mill(m_Start_PC_mill);
    recording_.Runo_start_DateTime(
        QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")).toStdString());
    recording_.Write_XML_Header();
    recording_.Close_File();
    start_in_file_ = true;
    // 0 marks "no heat running"; a start read exactly at timer value 0 is moved by one millisecond.
    m_Heat_start = m_Start_PC_mill != 0 ? m_Start_PC_mill : 1;
    // The clock label now updates every 50 ms, showing the time since m_Heat_start.
    Timer1_->start();
    sound_.PlayPOP();
    emit heat_started(QString::fromStdString(m_Current_file));
    Trace_Text("Handle_Start, end");
  } catch (const std::exception& e) {
    report_failure(kForm_Runora, "Handle_Start", e);
  }
}

void HeatLifecycle::Update_heat_time() {
  // With no heat running, the label keeps whatever it last showed ("Aborted", the final time, or
  // "00:00,00").
  if (m_Heat_start == 0) return;
  // While a recording is open for review the label beside the frame is the frame's time.
  if (recording_.File_open()) return;
  w_.Label_heat_time->setText(
      QString::fromStdString(Display_Mill_Time(mill_diff(timeGetTime(), m_Heat_start), false)));
  w_.Label_heat_time->repaint();
}

// ---- heat window --------------------------------------------------------------------------------

void HeatLifecycle::Cmd_capture_MouseDown() {
  if (!capture_press_.accept(timeGetTime())) return;
  Handle_Capture_Start();
}

void HeatLifecycle::Cmd_capture_MouseUp() {
  if (!capture_release_.accept(timeGetTime())) return;
  Handle_Capture_End();
}

void HeatLifecycle::Handle_Capture_Start() {
  try {
    Trace_Text("Handle_Capture_start");
    // A stopped camera or a missing file beeps. A missing board or a heat not yet started returns
    // silently, so the contact is ignored outside a heat.
    if (!camera_running()) {
      prompter().beep();
      Trace_Text("*Cameras not running");
      return;
    }
    if (m_Current_file.empty()) {
      prompter().beep();
      Trace_Text("*No file initiated");
      return;
    }
    if (!host_.board_attached() || m_Heat_start == 0) return;
    // The channel keeps frames from now on, and HDMI_event stores each one into g_Heat_frames()
    // while m_Capturing is set.
    camera_.Post_linear(true);
    m_Capturing = true;
    w_.Label_Coll_count->show();
  } catch (const std::exception& e) {
    report_failure(kForm_Runora, "Handle_Capture_Start", e);
  }
}

void HeatLifecycle::Handle_Capture_End() {
  try {
    Trace_Text("Handle_Capture_end");
    w_.Label_Coll_count->hide();
    // m_Capturing drops first, so HDMI_event stops storing even when a check below returns early.
    m_Capturing = false;
    if (!camera_running() || m_Heat_start == 0) return;
    // A release that capture_end_settled rejects (judged from now and the program's start time)
    // appends nothing and leaves Post_linear on.
    if (!capture_end_settled(timeGetTime(), globals().program_start_mill)) {
      Trace_Text("Skipping Handle_Capture_end");
      return;
    }
    camera_.Post_linear(false);
    if (m_Current_file.empty()) return;
    append_heat_window();
  } catch (const std::exception& e) {
    report_failure(kForm_Runora, "Handle_Capture_End", e);
  }
}

void HeatLifecycle::end_open_heat_window() {
  // Does nothing unless a window is being held; this is what lets Do_Stop_Cams call it on every
  // stop.
  if (!m_Capturing) return;
  Trace_Text("*Heat window still open: its frames are appended first");
  w_.Label_Coll_count->hide();
  m_Capturing = false;
  camera_.Post_linear(false);
  if (m_Current_file.empty()) return;
  append_heat_window();
}

void HeatLifecycle::settle_frame_rate() {
  // Runs only while the recording's measured rate is still 0, so in practice at the first append.
  if (recording_.Measured_fps() != 0) return;
  // The heat window's own frame spacing is this heat's rate; the channel's running rate only when
  // the window is too short to tell (its first block after start-up can be far off).
  std::vector<std::int32_t> stamps;
  const HeatFrames& window = g_Heat_frames();
  // Frames are read in index order from 1, and their capture times feed
  // frames_per_second_of_stamps.
  for (std::int32_t i = 1; i <= window.count(); ++i) stamps.push_back(window.item(i).Capture_Mill());
  std::int32_t fps = frames_per_second_of_stamps(stamps);
  // The channel's running rate is used only when the stamps yield no rate. When both are 0, the
  // header is left alone.
  if (fps <= 0) fps = camera_.Running_Fps();
  if (fps <= 0) return;
  Trace_Items("*Frame rate settled at the first append: ", fps);
  // The rate is capped at 32767 to fit the 16-bit header field.
  recording_.Running_Fps(static_cast<std::int16_t>(std::min(fps, 32767)));
  recording_.Header().RGB_interlaced(rate_is_interlaced(fps));
  recording_.Write_XML_Header();
}

void HeatLifecycle::append_heat_window() {
  settle_frame_rate();
  // The compressed size is computed once per recording, from the first window, while it is still
  // 0.
  if (recording_.Rounded_Compressed_Size() == 0) recording_.Calculate_Compressed_Size(g_Heat_frames());
  const std::int32_t n = camera_.Buff_Num();
  progress_->begin(QStringLiteral("Appending frames"));
  // Closing first ends whatever mode the file was left in before it is reopened for appending.
  recording_.Close_File();
  recording_.Open_xw3_for_Append();
  std::int32_t appended = 0;
  for (std::int32_t i = 1; i <= n; ++i) {
    // i runs in time order; Effective_Video_Object gives that frame's position in g_Heat_frames().
    const std::int32_t k = camera_.Effective_Video_Object(i);
    // The writer reports its own failure; a frame that did not go in (a full disk) ends the
    // append, so that the frames already in stay counted and the recording stays readable.
    if (!recording_.Append_RGB_Frame(k)) {
      prompter().message("The heat window could not be written completely (is the disk full?).\r\n" +
                             std::to_string(appended) + " of " + std::to_string(n) +
                             " frames are in the recording.",
                         "Appending frames", MessageKind::Exclamation);
      break;
    }
    ++appended;
    // For example, with n = 40 and i = 10 the bar shows lround(25.0) = 25, and i = 40 shows 100.
    // The loop runs only when n >= 1, so n is never 0 here.
    progress_->set_percent(static_cast<int>(std::lround(100.0 * i / n)));
  }
  recording_.Close_File();
  Update_File_Size(m_Current_file);
  // The pause keeps the finished bar on screen before the window hides.
  Do_Sleep(500, true);
  progress_->hide();
  // The next heat window is about as long as this one: that many buffers are kept for it.
  FrameBufferPool::instance().keep_at_most(static_cast<std::size_t>(std::max(n, 0)));
  // Clearing the window lets the next press start from an empty window; Do_Abort tests this count.
  g_Heat_frames().clear();
}

// ---- finish and abort ---------------------------------------------------------------------------

void HeatLifecycle::Command_finish_Click() {
  try {
    Trace_Text("Command_finish_Click");
    // While a review holds the recording, finishing is refused.
    if (recording_.File_open()) {
      prompter().beep();
      return;
    }
    // Do_Heat_Finish does not stop Timer1, so each caller stops it itself.
    Timer1_->stop();
    Do_Heat_Finish();
    if (host_.open_after_finish()) host_.open_last_heat();
  } catch (const std::exception& e) {
    report_failure(kForm_Runora, "Command_finish_Click", e);
  }
}

void HeatLifecycle::Do_Heat_Finish() {
  try {
    // The start is zeroed first, so the clock and HDMI_event's Escape check see no heat while the
    // camera stops.
    m_Heat_start = 0;
    // Stopping here appends a held heat window while m_Current_file still names the recording.
    Do_Stop_Cams();
    // "Open last heat" leads to the last heat that was started: a second finish, or the finish of
    // a file that never saw a start, leaves it where it was.
    if (!m_Current_file.empty() && start_in_file_) write_setting("Settings", "last_file", m_Current_file);
    w_.Frame_Control_status->hide();
    recording_.Close_File();
    const QString finished = QString::fromStdString(m_Current_file);
    // Clearing the path ends the heat's ownership: refuse_while_heat_owns_file stops refusing from
    // here on.
    m_Current_file.clear();
    start_in_file_ = false;
    // The signal carries the path captured before the clear.
    emit heat_finished(finished);
  } catch (const std::exception& e) {
    // "do_Heat_Finish" with its small d is the routine's own name in the error log, not a slip.
    report_failure(kForm_Runora, "do_Heat_Finish", e);
  }
}

void HeatLifecycle::Do_Abort() {
  // Cancel leaves everything running. On OK, the camera and m_Current_file stay, so Handle_Start
  // can begin again into the same recording.
  if (prompter().ask_ok_cancel("Aborting heat  are you sure?", "Tidora Aborting Heat") != Answer::Ok) return;
  m_Heat_start = 0;
  w_.Label_heat_time->setText(QStringLiteral("Aborted"));
  // The aborted heat's frames were confirmed away: a re-run into this file starts with its own.
  if (m_Capturing || g_Heat_frames().count() > 0) {
    Trace_Items("*Abort: heat window of ", g_Heat_frames().count(), " frames dropped");
    w_.Label_Coll_count->hide();
    m_Capturing = false;
    camera_.Post_linear(false);
    g_Heat_frames().clear();
  }
}

// ---- what the heat owns -------------------------------------------------------------------------

bool HeatLifecycle::refuse_while_heat_owns_file(const std::string& command) {
  // The heat owns its file from initiation until finish clears the path; with no path, nothing is
  // refused.
  if (m_Current_file.empty()) return false;
  prompter().beep();
  Trace_Items("*Refused during the heat: ", command);
  prompter().message("\"" + command + "\" is not possible now: the heat's recording is\r\n" + m_Current_file +
                         "\r\nEnd the heat with \"Heat finish\" first.",
                     "Heat in progress", MessageKind::Exclamation);
  return true;
}

bool HeatLifecycle::end_running_heat_for(const std::string& what) {
  // With no heat running, the command may go ahead without asking.
  if (m_Heat_start == 0) return true;
  const std::string frames =
      m_Capturing ? "\r\nThe " + std::to_string(g_Heat_frames().count()) + " frames captured so far are kept." : "";
  if (prompter().ask_ok_cancel("A heat is running!" + frames + "\r\nEnd the heat and " + what + "?", "Heat running") !=
      Answer::Ok)
    return false;
  // The same steps as "Heat finish", except that the last heat is not opened.
  Timer1_->stop();
  Do_Heat_Finish();
  return true;
}

bool HeatLifecycle::may_open_recording(const std::string& command) {
  // A running heat asks to be ended. Otherwise opening is refused only while an initiated file
  // waits for its start.
  if (m_Heat_start != 0) return end_running_heat_for("open a recording");
  return !refuse_while_heat_owns_file(command);
}

bool HeatLifecycle::crop_change_allowed() { return !refuse_while_heat_owns_file("Crop size"); }

void HeatLifecycle::crop_changed(std::int16_t width, std::int16_t height) {
  // Only a running camera is re-cropped here; a stopped camera takes the host's crop at the next
  // Start_camera.
  if (camera_running()) camera_.set_HDMI_Crop(width, height);
}

// ---- per frame ----------------------------------------------------------------------------------

void HeatLifecycle::HDMI_event() {
  // Frame events are ignored after an error stop or once the window is ending.
  if (camera_.Stopped_after_error() || g_Ending) return;
  try {
    last_frame_mill_ = timeGetTime();
    if (displays_.frame_received) displays_.frame_received();
    // Pending events may stop the camera after an error or mark the window as ending, so both are
    // checked again afterwards.
    run_pending_events();
    if (camera_.Stopped_after_error() || g_Ending) return;
    camera_.Draw_Running_Arm_2(*w_.Picture_arm, m_Capturing ? kArmRed : kArmBlue);
    if (host_.live_view()) {
      // The cropped frame and its line overlay are drawn only in live view; the arm is drawn for
      // every frame.
      camera_.Draw_Cropped_DIB(*w_.Picture_out);
      host_.draw_live_overlay(*w_.Picture_out);
      w_.Picture_out->repaint();
    }
    if (m_Capturing) {
      // While a window is held, each frame is stored and the counter shows the count so far.
      camera_.Store_HDMI_Buffer();
      w_.Label_Coll_count->setText(QString::number(g_Heat_frames().count()));
      w_.Label_Coll_count->repaint();
    }
    // Holding Escape during a heat asks to abort, once for each frame event until it is answered.
    if (m_Heat_start != 0 && host_.escape_held()) Do_Abort();
  } catch (const std::exception& e) {
    // This handler reports under its own container, not kForm_Runora.
    report_failure(Container{"Sub", "Form_Runora"}, "HDMI_event", e);
  }
}

// ---- displays -----------------------------------------------------------------------------------

void HeatLifecycle::Update_File_Size(const std::string& path) {
  // With an empty path, the label keeps its last text.
  if (path.empty()) return;
  std::error_code ec;
  // The error_code overload does not throw, so a missing file is shown with size 0.
  const auto bytes = std::filesystem::file_size(path, ec);
  w_.Label_filesize->setText(QString::fromStdString(
      recording_size_text(recording_.Segments_Num(), ec ? 0 : static_cast<std::int64_t>(bytes))));
}

void HeatLifecycle::Update_Running_Fps() {
  // Nothing is shown while the window is ending or no camera runs.
  if (g_Ending || !camera_running()) return;
  // A camera that stops delivering during a heat would otherwise record nothing unseen.
  if (mill_diff(timeGetTime(), last_frame_mill_) > kSilentCameraMill) {
    w_.Label_running_fps->setStyleSheet(QStringLiteral("color: rgb(255,0,0); font-weight: bold;"));
    w_.Label_running_fps->setText(QStringLiteral("No frames!"));
    w_.Label_running_fps->show();
    if (!camera_silent_shown_) Trace_Text("*Camera delivers no frames");
    camera_silent_shown_ = true;
    return;
  }
  // The red style is cleared only when leaving the warning, so a normal update does not reset the
  // style each second.
  if (camera_silent_shown_) w_.Label_running_fps->setStyleSheet({});
  camera_silent_shown_ = false;
  try {
    show_running_fps(*w_.Label_running_fps, camera_.Running_Fps());
  } catch (const std::exception& e) {
    report_failure(kForm_Runora, "Update_Running_Fps", e);
  }
}

}  // namespace runora
