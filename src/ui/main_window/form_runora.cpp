/*
 * Builds the program's main window: the menu, the recording and capture objects, the collaborators
 * that share them, the control column and the event filters, all joined by callbacks. The
 * constructor only builds and connects. Form_Load must run afterwards to choose the board backend,
 * check the driver, take the single-instance lock, load the race card, restore the heat number and
 * open a recording named on the command line. It returns false when start-up must not go on. The
 * window also answers the heat road's questions by forwarding each one to the collaborator that
 * owns the answer. It keeps the layout in step with panels that are shown or hidden, and it ends
 * the program through Runora_End.
 */
#include "main_window/form_runora.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <charconv>
#include <filesystem>

#include "main_window/event/event_side.h"
#include "main_window/heat/capture_hdmi_camera.h"
#include "main_window/heat/heat_lifecycle.h"
#include "print/photo_finish_print.h"
#include "print/print_job.h"
#include "main_window/recordings/recording_browser.h"
#include "main_window/results/auto_reading_runner.h"
#include "main_window/results/result_board.h"
#include "main_window/review/frame_review.h"
#include "main_window/review/review_picture_box.h"
#include "main_window/review/review_slider.h"
#include "main_window/arrange_form_layout.h"
#include "main_window/start_switch/control_box.h"
#include "main_window/start_switch/start_switch.h"
#include "main_window/startup/capture_folder.h"
#include "main_window/startup/key_filter.h"
#include "main_window/startup/single_instance_lock.h"
#include "results_out/event_results_export.h"
#include "results_out/results_output.h"
#include "board/board_backend_choice.h"
#include "board/board_library.h"
#include "capture/picture_text.h"
#include "capture/capture_displays.h"
#include "capture/capture_hdmi.h"
#include "capture/dib_picture_box.h"
#include "capture/dib_picture_box_target.h"
#include "capture/heat_frames.h"
#include "capture/device_capture_component.h"
#include "infra/error_handler.h"
#include "infra/error_locations.h"
#include "infra/form_about.h"
#include "infra/form_runora_settings.h"
#include "infra/infra_commands.h"
#include "infra/init_globals.h"
#include "infra/program_globals.h"
#include "infra/settings_store.h"
#include "infra/trace.h"
#include "platform/clock.h"
#include "platform/do_sleep.h"
#include "platform/prompter.h"
#include "event/form_runo_results.h"
#include "recording/video_file_handler.h"
#include "sim/shared_track_simulator.h"
#include "sim/track_window.h"

namespace runora {
namespace {

QLabel* make_label(QWidget* parent, const char* name, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QString::fromUtf8(name));
  return l;
}

// Every button made here has a minimum height of 32, so all buttons in the control column share
// one height.
QPushButton* make_button(QWidget* parent, const char* name, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QString::fromUtf8(name));
  b->setMinimumHeight(32);
  return b;
}

}  // namespace

Form_Runora::Form_Runora(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("Form_Runora"));
  setWindowTitle(QStringLiteral("Runora HDMI"));
  // The menu is built first, because every later part looks its actions up by object name in
  // menu_.
  menu_ = build_main_menu(menuBar());
  // The delays are read before InfraCommands exists, so a settings window opened before Form_Load
  // already shows stored values.
  Load_Compensations(compensations_);
  infra_ = new InfraCommands(
      this, [this] { return compensations_; }, [this] { Load_Compensations(compensations_); });
  infra_->connect_menu(menu_.action(QStringLiteral("item_show_settings")), menu_.action(QStringLiteral("item_misbehave")),
                       menu_.action(QStringLiteral("item_misbehave_untrapped")),
                       menu_.action(QStringLiteral("item_associate")));
  // The recording handler and the capture object are made before build_controls, because the
  // collaborators built there keep references to them.
  obj_XW3_Handler = std::make_unique<cls_VideoFile_handler>();
  obj_Capture_HDMI = std::make_unique<cls_Capture_HDMI>(std::make_unique<DeviceCaptureComponent>());
  camera_ = std::make_unique<CaptureHdmiCamera>(*obj_Capture_HDMI);
  build_controls();
  // heat_ exists only from this line on. Callbacks that build_controls handed out and that use
  // heat_ must not be called before this point.
  heat_ = new HeatLifecycle(this, w_, *camera_, *obj_XW3_Handler, *this);
  // The Print menu; prints show the heat road's progress window, the program's one.
  print_ = new PhotoFinishPrint(*obj_XW3_Handler, *review_, menu_,
                                PhotoFinishPrintHost{[this] { return compensations_; },
                                                     [this] { return m_Print_Dog_Name; },
                                                     [this](const std::string& name) { m_Print_Dog_Name = name; },
                                                     {}},
                                this);
  set_print_progress_window(heat_->progress_window());
  // Each heat start and each heat finish passes the recording's path and the current delays to the
  // results output. Because results_output_ is the context object, the connection ends with it.
  connect(heat_, &HeatLifecycle::heat_started, results_output_,
          [this](const QString& path) { results_output_->heat_started(path.toStdString(), compensations_); });
  connect(heat_, &HeatLifecycle::heat_finished, results_output_,
          [this](const QString& path) { results_output_->heat_finished(path.toStdString(), compensations_); });
  // A heat just recorded is read automatically when it is shown. (The heat road exists only from
  // here on: a connection made while the collaborators are built would be refused.)
  connect(heat_, &HeatLifecycle::heat_finished, board_,
          [this](const QString& path) { board_->auto_reading().heat_recorded(path.toStdString()); });
  // Wraps Picture_arm, made in build_controls, as the target the capture displays draw the arm
  // picture into. displays_ keeps only the raw pointer.
  arm_target_ = std::make_unique<DibPictureBoxTarget>(*w_.Picture_arm);
  displays_ = std::make_unique<CaptureDisplays>(
      menu_, *obj_Capture_HDMI,
      CaptureDisplays::MainWindowParts{this, w_.Label_running_fps, arm_target_.get(),
                                       [this] { return w_.Label_heat_time->text(); }});
  heat_->set_running_displays({[this] { displays_->Clear_Running_arm(); }, [this] { displays_->frame_received(); }});
  // A device that stops by itself (unplugged, fallen silent) stops the camera with its reason;
  // the report waits for the component's own call to return.
  obj_Capture_HDMI->component().set_stop_sink([this](const std::string& reason) {
    // singleShot with a zero delay runs the stop from the event loop after the component's call
    // has returned. With `this` as the receiver, Qt drops the call if the window is gone by then.
    QTimer::singleShot(0, this, [this, reason] { camera_stopped_by_source(reason); });
  });
  // The four callbacks map, in order, to heat start, capture start, capture end and stop after
  // error on the heat lifecycle.
  start_switch_ = new StartSwitch(*Frame_Control_box_, Label_Phidget_attached_, board_library(),
                                  {[this] { heat_->Handle_Start(); }, [this] { heat_->Handle_Capture_Start(); },
                                   [this] { heat_->Handle_Capture_End(); }, [this] { heat_->Stop_after_error(); }},
                                  this);
  capture_folder_ = new CaptureFolder(Label_capture_folder_, this);
  // Key_4 gives 100, and every other key the filter passes on gives 102.
  key_filter_ = new KeyFilter({[this](int key) {
                                 // The frame display counts keys by their keypad codes.
                                 review_->Handle_Goal_Offset(key == Qt::Key_4 ? 100 : 102);
                               },
                               [this] { review_->focus_slider(); }},
                              this);
  // Installed on the application, the filter sees key events for every window. The destructor
  // removes it first.
  qApp->installEventFilter(key_filter_);
  // The window filters its own menu bar and background, so eventFilter can handle the service-menu
  // clicks and the focus moves.
  menuBar()->installEventFilter(this);
  centralWidget()->installEventFilter(this);
  connect_commands();
}

// Teardown runs in a fixed order. The key filter and the stop sink go first, so no key event or
// deferred stop reaches parts being destroyed. The start switch and the heat lifecycle are then
// deleted explicitly, before the displays, camera and capture object they use. The remaining
// members are destroyed afterwards.
Form_Runora::~Form_Runora() {
  qApp->removeEventFilter(key_filter_);
  // An empty sink is set before the capture object is reset, so the component no longer calls into
  // this window.
  obj_Capture_HDMI->component().set_stop_sink({});
  delete start_switch_;
  start_switch_ = nullptr;
  delete heat_;
  heat_ = nullptr;
  displays_.reset();
  camera_.reset();
  obj_Capture_HDMI.reset();
}

// The order matters here. review_ comes first because the board and the browser take it, board_
// comes before browser_, and browser_ comes before event_, which reads the browser's heat frame.
// heat_ and capture_folder_ are still null during this call. That is why the review host's
// camera_running callback and the export host's start_folder both check them.
void Form_Runora::build_collaborators(QWidget* central) {
  review_ = new FrameReview(*obj_XW3_Handler, menu_,
                            FrameReviewHost{[this](const QString& caption) { setWindowTitle(caption); },
                                            [this] { Arrange_form(); },
                                            [this] {
                                              // w_.Frame_dogs_Heat is assigned only later in
                                              // build_controls, so it may still be null here.
                                              if (w_.Frame_dogs_Heat) w_.Frame_dogs_Heat->hide();
                                            },
                                            [this] { return available_picture_height(); },
                                            [this] { m_Print_Dog_Name.clear(); },
                                            [this] { return heat_->crop_change_allowed(); },
                                            [this](std::int16_t w, std::int16_t h) { heat_->crop_changed(w, h); },
                                            [this] { return heat_ != nullptr && heat_->camera_running(); }},
                            central);
  results_output_ = new ResultsOutput(this);
  EventResultsExportHost export_host;
  export_host.start_folder = [this] { return capture_folder_ ? capture_folder_->folder() : std::string(); };
  new EventResultsExport(menu_.action(QStringLiteral("item_export_event_results")), std::move(export_host), this);
  board_ = new ResultBoard(*obj_XW3_Handler, *review_, menu_,
                           ResultBoardHost{[this] { return compensations_; },
                                           [this](const std::string& name) { m_Print_Dog_Name = name; },
                                           [this] { results_output_->result_shown(*obj_XW3_Handler, compensations_); }},
                           this);
  // The box-button panel is laid out with the frame display, on the window's background; it shows
  // while a recording is open and the window makes room for it each time it comes or goes.
  board_->panel()->setParent(central);
  // The panel sits in the central widget without a layout, and Arrange_form sets its geometry. The
  // filter lets eventFilter see its Show and Hide events.
  board_->panel()->installEventFilter(this);
  browser_ = new RecordingBrowser(
      *obj_XW3_Handler, *review_, *board_, menu_,
      RecordingBrowserHost{[this] {
                             if (displays_) displays_->Clear_Running_arm();
                           },
                           [this] { heat_->Do_Stop_Cams(); },
                           [this] { w_.Frame_Control_status->hide(); },
                           [this](const std::string& command) { return heat_->may_open_recording(command); },
                           {}},
      this);
  // A recording counts as open either when the handler has a file open or when the heat lifecycle
  // holds a current file.
  event_ = new EventSide(*obj_XW3_Handler, browser_->heat_frame(), menu_,
                         // From "Initiate file" to "Heat finish" the heat owns its recording: its labels
                         // and names stay as they were when it was named.
                         EventSideHost{[this] { return obj_XW3_Handler->File_open() || !heat_->current_file().empty(); },
                                       [this] {
                                         // Names may be written only into an open recording that
                                         // is not read-only while no heat holds a file. They
                                         // therefore never go into a file a heat is recording.
                                         return obj_XW3_Handler->File_open() && !obj_XW3_Handler->Read_only() &&
                                                heat_->current_file().empty();
                                       },
                                       [this] { board_->Handle_results(); },
                                       [this] { browser_->Display_Heat_Data(); },
                                       {}},
                         this);
}

// The central widget is the window's background. The column's widgets are stacked in a layout, but
// the column itself, the frame display and the box-button panel are placed by Arrange_form.
void Form_Runora::build_controls() {
  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("Form_background"));
  setCentralWidget(central);

  // The collaborators come first, since the column reuses widgets they own.
  build_collaborators(central);
  // One picture, one clock label: the live picture and the heat clock share the frame display's.
  w_.Picture_out = review_->picture_box();
  // These widgets belong to the frame display and the recording browser and are found by object
  // name, so the names must match the ones those classes give.
  w_.Label_heat_time = review_->panel()->findChild<QLabel*>(QStringLiteral("Label_heat_time"));
  w_.Label_event = browser_->heat_frame()->findChild<QLabel*>(QStringLiteral("Label_event"));
  Label_heat_num_ = browser_->heat_frame()->findChild<QLabel*>(QStringLiteral("Label_heat_num"));
  UpDown_heat_ = browser_->heat_frame()->findChild<QSpinBox*>(QStringLiteral("UpDown_heat"));
  w_.Text_filename = browser_->file_frame()->findChild<QLineEdit*>(QStringLiteral("Text_filename"));
  w_.Label_filesize = browser_->file_frame()->findChild<QLabel*>(QStringLiteral("Label_filesize"));

  auto* controls = new QWidget(central);
  controls->setObjectName(QStringLiteral("Frame_controls"));
  auto* col = new QVBoxLayout(controls);
  col->setContentsMargins(4, 4, 4, 4);
  // The capture folder is shown on a flat button whose text starts as CaptureFolder::kUnset. The
  // button is handed to CaptureFolder in the constructor.
  Label_capture_folder_ = make_button(controls, "Label_capture_folder", QString::fromUtf8(CaptureFolder::kUnset));
  Label_capture_folder_->setFlat(true);
  col->addWidget(Label_capture_folder_);

  col->addWidget(browser_->heat_frame());

  auto* camera_row = new QHBoxLayout();
  w_.Command_start_camera = make_button(controls, "Command_start_camera", QStringLiteral("Start camera"));
  camera_row->addWidget(w_.Command_start_camera);
  w_.Picture_arm = new DibPictureBox(controls);
  w_.Picture_arm->setObjectName(QStringLiteral("Picture_arm"));
  w_.Picture_arm->setFixedSize(48, 48);
  camera_row->addWidget(w_.Picture_arm);
  w_.Label_running_fps = make_label(controls, "Label_running_fps", {});
  w_.Label_running_fps->setMinimumWidth(80);
  camera_row->addWidget(w_.Label_running_fps);
  col->addLayout(camera_row);

  w_.Command_initiate_file = make_button(controls, "Command_initiate_file", QStringLiteral("Initiate file"));
  col->addWidget(w_.Command_initiate_file);
  col->addWidget(browser_->file_frame());

  Label_board_backend_ = make_label(controls, "Label_board_backend", {});
  col->addWidget(Label_board_backend_);
  Frame_Control_box_ = new ControlBox(controls);
  // The heat start button belongs to ControlBox. w_ only keeps a pointer to it for the heat
  // lifecycle and for focus handling.
  w_.Command_start_heat = Frame_Control_box_->Command_start_heat;
  col->addWidget(Frame_Control_box_);

  auto* capture_row = new QHBoxLayout();
  w_.Cmd_capture = make_button(controls, "Cmd_capture", QStringLiteral("Capture"));
  capture_row->addWidget(w_.Cmd_capture);
  w_.Label_Coll_count = make_label(controls, "Label_Coll_count", QStringLiteral("0"));
  w_.Label_Coll_count->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
  capture_row->addWidget(w_.Label_Coll_count);
  col->addLayout(capture_row);

  w_.Command_finish = make_button(controls, "Command_finish", QStringLiteral("Heat finish"));
  col->addWidget(w_.Command_finish);

  auto* status = new QGroupBox(QStringLiteral("Control status"), controls);
  status->setObjectName(QStringLiteral("Frame_Control_status"));
  auto* status_layout = new QHBoxLayout(status);
  Label_Phidget_attached_ = make_label(status, "Label_Phidget_attached", QStringLiteral("Not attached"));
  status_layout->addWidget(Label_Phidget_attached_);
  auto* hide_status = make_button(status, "Command1", QStringLiteral("Hide"));
  // Hide only hides the status group, and the recording browser's callback also hides it. Nothing
  // shown here shows it again.
  connect(hide_status, &QPushButton::clicked, status, &QWidget::hide);
  status_layout->addWidget(hide_status);
  col->addWidget(status);
  w_.Frame_Control_status = status;

  // The heat-data panel, which EventSide created, is moved into the column. Its filter makes
  // Arrange_form run each time it is shown or hidden.
  event_->heat_data_panel()->setParent(controls);
  col->addWidget(event_->heat_data_panel());
  w_.Frame_dogs_Heat = event_->heat_data_panel();
  event_->heat_data_panel()->installEventFilter(this);

  Command_show_track_ = make_button(controls, "Command_show_track", QStringLiteral("Track window"));
  col->addWidget(Command_show_track_);
  col->addStretch(1);
  // The column is fixed at 300 pixels wide, and Arrange_form uses that width for the controls box.
  controls->setFixedWidth(300);
  Frame_controls_ = controls;
}

void Form_Runora::connect_commands() {
  // menu_.action is used without a check here, so these four actions must exist in the built menu.
  auto* exit = menu_.action(QStringLiteral("item_Exit"));
  exit->setEnabled(true);
  // end_running_heat_for returns false when the operator keeps a running heat; the program then
  // carries on.
  connect(exit, &QAction::triggered, this, [this] {
    // Ctrl+X is also the Cut key: a running heat is not ended by a slip of the hand.
    if (heat_->end_running_heat_for("exit Runora")) Runora_End();
  });
  auto* blink = menu_.action(QStringLiteral("item_Blink_LED"));
  blink->setEnabled(true);
  connect(blink, &QAction::triggered, this, [this] { start_switch_->item_Blink_LED_Click(); });
  auto* validate = menu_.action(QStringLiteral("item_validate_folder"));
  validate->setEnabled(true);
  connect(validate, &QAction::triggered, this, [this] { capture_folder_->Validate_Folder(); });
  connect(Command_show_track_, &QPushButton::clicked, this, [this] { show_track_window(); });
  connect_about_command(menu_.action(QStringLiteral("item_about")), this);
  // The track window belongs to the simulated board and camera only.
  Command_show_track_->setVisible(board_library().chosen() == "sim");
}

void Form_Runora::show_track_window() {
  // Made on first use, then shown and raised: the window of the simulated track the camera and
  // board look at.
  if (!track_window_) {
    track_window_ = new TrackWindow(shared_track_simulator(), this);
    // Qt::Window makes the track window a separate top-level window, while the main window still
    // owns it as its parent.
    track_window_->setWindowFlag(Qt::Window);
    track_window_->setObjectName(QStringLiteral("Form_track"));
    // Beside the main window, under the results window, so that neither covers the frame display.
    track_window_->move(x() + width() + 16, 480);
    // A race card the track window writes becomes the event side's card in use.
    track_window_->set_race_card_sink([this](const std::string& path) { event_->use_race_card(path); });
  }
  track_window_->show();
  track_window_->raise();
}

// Returns false only when the board driver check fails or another instance is running. Any
// exception is reported and true is still returned, so start-up carries on.
bool Form_Runora::Form_Load(const std::string& command_line_path) {
  try {
    Trace_Text("*Form_Runora Form_Load, begin");
    move(0, 0);
    // The backend that stands for the board is settled before its library is checked.
    choose_board_backend(board_library());
    Label_board_backend_->setText(QStringLiteral("Board: ") + QString::fromStdString(active_backend_name()));
    Command_show_track_->setVisible(board_library().chosen() == "sim");
    // A failed driver check stops start-up before the single-instance lock is taken or the race
    // card is loaded.
    if (!start_switch_->Verify_Phidgets()) {
      prompter().message("Phidget software error!", {}, MessageKind::Critical);
      return false;
    }
    obj_XW3_Handler->Header();  // the recording object exists from here on
    // The trace lines below read globals only after Init_Globals has filled them.
    Init_Globals();
    const auto& g = globals();
    Trace_Items("*Computer name = ", g.computer_name, " Windows = ", g.windows_version, " CPU = ", g.cpu_description,
                " OS = ", g.windows_version);
    Trace_Items(" Runora starting, version = ", g.version_text, " Computer = ", g.computer_name);
    Trace_Text("*Before InstallHook");
    Trace_Text("*After InstallHook");
    // The lock is kept in a member, so it is held for as long as the window exists. When it is
    // refused, the window is hidden before the message is shown.
    instance_lock_ = std::make_unique<SingleInstanceLock>(g.app_data_folder);
    if (!instance_lock_->acquired()) {
      hide();
      prompter().message("A previous instance of Runora is running!", {}, MessageKind::Critical);
      return false;
    }
    // The race card is loaded once this is the only instance that may write it.
    event_->load_editor();
    // The start time is taken only after the lock is acquired, so a refused second instance never
    // sets it.
    globals().program_start_mill = timeGetTime();
    start_switch_->Check_For_Phidget();
    if (start_switch_->drivers_present()) {
      start_switch_->open_board();
      // The board's text is traced only after it has been opened and Do_Sleep(1000, true) has
      // returned.
      Do_Sleep(1000, true);
      Trace_Items("*Phidget present ", start_switch_->board_text());
    }
    capture_folder_->load_Capture_Folder();
    Trace_Text("Form_Load, after load_Capture_Folder");
    // The stored value is text, and "1" is used when no value is stored.
    const std::string heat_id = read_setting("Settings", "Heat_ID", "1");
    {
      // Restoring the number is no step of the operator's: the heat-data panel stays closed.
      const QSignalBlocker quiet(UpDown_heat_);
      // Blocking valueChanged keeps UpDown_heat_Change from running, so Heat_ID is not written
      // back. toInt gives 0 for text that is not a number, so "0", "-3" and "abc" all become 1,
      // while "7" stays 7.
      UpDown_heat_->setValue(QString::fromStdString(heat_id).toInt() > 0 ? QString::fromStdString(heat_id).toInt() : 1);
    }
    event_->Display_Heat_Data();
    Load_Compensations(compensations_);
    Check_Attached();
    Trace_Items("*Command_dollar = ", command_line_path);
    if (!start_switch_->drivers_present()) start_switch_->show_no_drivers();
    review_->Option_selected_camera_Click(1);
    review_->Read_Last_Crop();
    review_->Read_Goal_Lines();
    // Arranged once after the stored crop and goal lines are read, and again below, because a
    // recording opened from the command line can change the display's size.
    Arrange_form();
    // The recording named on the command line opens last, so that the stored crop size and lines
    // read above do not replace the display and lines of the recording; a missing file is ignored.
    std::error_code ec;
    // The error_code overload returns false on an unreadable path instead of throwing.
    if (!command_line_path.empty() && std::filesystem::is_regular_file(command_line_path, ec))
      browser_->Handle_Open(command_line_path);
    Arrange_form();
    Trace_Text("Form_Runora Form_Load, end");
    return true;
  } catch (const std::exception& e) {
    report_failure(kForm_Runora, "Form_Load", e);
    // Returning true after a failure keeps start-up from being treated as refused.
    return true;
  }
}

// For example, an available height of 1080, a caption and border of 30, a menu of 22, a panel of
// 40 and 60 under the picture give 1080 − 30 − 22 − 40 − 60 − 24 = 904. The result is never below
// 120.
int Form_Runora::available_picture_height() const {
  // The screen less the window's caption and border, the menu, the box-button panel and what the
  // frame display shows under its picture (the slider and the time row).
  const QScreen* screen = this->screen();
  // 1080 is used when the window is not yet on any screen.
  const int screen_h = screen ? screen->availableGeometry().height() : 1080;
  // The frame's height minus the client height is the caption plus the border, counted as at least
  // 30.
  const int caption_and_border = std::max(30, frameGeometry().height() - geometry().height());
  // This is what the display panel asks for beyond the picture's current height, clamped at zero.
  const int under_picture = std::max(0, review_->panel()->sizeHint().height() - review_->picture_box()->height());
  return std::max(120, screen_h - caption_and_border - menuBar()->sizeHint().height() -
                           board_->panel()->sizeHint().height() - under_picture - 24);
}

// The frame display sits at (8, 8) at its size hint. Arrange_form_layout places the box-button
// panel and the controls around it and returns the window size, to which the menu bar's height and
// 8 are added.
void Form_Runora::Arrange_form() {
  QWidget* display = review_->panel();
  const QSize shown = display->sizeHint();
  const LayoutBox picture{8, 8, shown.width(), shown.height()};
  QWidget* settimes = board_->panel();
  // The box-button panel takes room only while a recording is open.
  const QSize settimes_size = settimes->isHidden() ? QSize(0, 0) : settimes->sizeHint();
  // The controls box is at least as tall as the frame display.
  const int controls_h = std::max(Frame_controls_->sizeHint().height(), shown.height());
  const ArrangedForm a =
      Arrange_form_layout(picture, {0, 0, settimes_size.width(), settimes_size.height()},
                          {0, 0, Frame_controls_->width(), controls_h}, 0);
  display->setGeometry(picture.left, picture.top, picture.width, picture.height);
  settimes->setGeometry(a.settimes.left, a.settimes.top, settimes_size.width(), settimes_size.height());
  Frame_controls_->setGeometry(a.controls.left, a.controls.top, a.controls.width, a.controls.height);
  resize(a.window_width, a.window_height + menuBar()->sizeHint().height() + 8);
  // Until the operator has placed the results window it opens beside the main window, not over
  // the frames being timed.
  const std::string results_pos = read_setting("Form_Runo_Results", "windowpos", "");
  // No stored position, or "N/A", counts as the operator never having placed the results window.
  if (results_pos.empty() || results_pos == "N/A")
    board_->results_window().move(x() + a.window_width + 16, 0);
}

void Form_Runora::camera_stopped_by_source(const std::string& reason) {
  // No message is shown while the program is ending or when the camera already stopped, so a stop
  // the program made itself, or a repeated report, stays silent.
  if (ending_ || !heat_->camera_running()) return;
  Trace_Items("*Camera stopped by its source: ", reason);
  heat_->Do_Stop_Cams();
  prompter().message("The camera stopped: " + reason + "\r\nCheck the video source and start the camera again.",
                     "Camera stopped", MessageKind::Exclamation);
}

// board_ is checked because it is null until build_collaborators runs.
void Form_Runora::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange || !board_) return;
  Form_Runo_Results& results = board_->results_window();
  if (!results.isVisible()) return;
  // The results window follows the main window only while it is visible. It is restored only when
  // the main window returns to the plain normal state, so maximising leaves a minimised results
  // window alone.
  if (isMinimized()) results.showMinimized();
  else if (windowState() == Qt::WindowNoState && results.isMinimized()) results.showNormal();
}

void Form_Runora::closeEvent(QCloseEvent* event) {
  // Closing the main window ends the program; only a running heat the operator keeps stops it.
  if (!ending_ && !heat_->end_running_heat_for("exit Runora")) {
    // The operator kept the running heat, so the window stays open.
    event->ignore();
    return;
  }
  Runora_End();
  event->accept();
}

bool Form_Runora::eventFilter(QObject* watched, QEvent* event) {
  // The box-button panel and the heat-data panel change what the window must hold.
  const bool resizing_panel = (board_ && watched == board_->panel()) || (event_ && watched == event_->heat_data_panel());
  if (resizing_panel && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
    // Show and hide events from the window system, such as minimising, do not rearrange the
    // window, and nothing is rearranged while the program is ending.
    if (!ending_ && !event->spontaneous()) Arrange_form();
    return QMainWindow::eventFilter(watched, event);
  }
  // The window's background: a press gives the focus to the frame slider, the click that ends
  // on it to the start button.
  if (watched == centralWidget() &&
      (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    // childAt returns the deepest child under the point. Null means bare background, and
    // Frame_controls_ means the column's own background between its buttons.
    const QWidget* hit = centralWidget()->childAt(mouse->position().toPoint());
    if (hit == nullptr || hit == Frame_controls_) {
      if (event->type() == QEvent::MouseButtonPress) review_->slider()->setFocus(Qt::MouseFocusReason);
      else w_.Command_start_heat->setFocus(Qt::MouseFocusReason);
    }
  }
  // The service menu shows when "Form" is clicked with Alt held, or "Print" with Ctrl held.
  if (watched == menuBar() && event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QAction* at = menuBar()->actionAt(mouse->position().toPoint());
    QAction* debug = menu_.menu(QStringLiteral("menu_debug"))->menuAction();
    if (at && at == menu_.menu(QStringLiteral("Menu_Form"))->menuAction() &&
        mouse->modifiers().testFlag(Qt::AltModifier)) {
      // Alt on "Form" toggles the service menu, while Ctrl on "Print" below only shows it.
      debug->setVisible(!debug->isVisible());
    } else if (at && at == menu_.menu(QStringLiteral("menu_print"))->menuAction() &&
               mouse->modifiers().testFlag(Qt::ControlModifier)) {
      debug->setVisible(true);
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void Form_Runora::Runora_End() {
  // Re-entry guard: closeAllWindows below makes closeEvent run, and because ending_ is already set
  // there, it calls back here and returns at once.
  if (ending_) return;
  try {
    Trace_Text("*Runora_end, begin");
    // ending_ is set first, so events during shutdown neither rearrange the window nor report
    // camera stops. The heat lifecycle and the displays learn of the end before the camera stops.
    ending_ = true;
    heat_->set_ending();
    displays_->program_ending();
    heat_->Stop_Camera();
    // After the camera stops, the code waits in ten Do_Sleep(100, true) steps before the heat
    // frames are cleared.
    for (int i = 0; i < 10; ++i) Do_Sleep(100, true);
    Trace_Text("*Stop_Runora");
    g_Heat_frames().clear();
    Trace_Text("*Stop_Runora, end");
    Trace_Text("*Runora_end, end");
    QApplication::closeAllWindows();
    QApplication::quit();
  } catch (const std::exception& e) {
    report_failure(kForm_Runora, "Runora_end", e);
  }
}

// ---- what the heat road asks --------------------------------------------------------------------

std::string Form_Runora::capture_folder() const { return capture_folder_->folder(); }
bool Form_Runora::Validate_Folder() { return capture_folder_->Validate_Folder(); }
std::string Form_Runora::heat_number_text() const { return Label_heat_num_->text().toStdString(); }
bool Form_Runora::event_file_valid() const { return event_->event_file_valid(); }
HeatNames Form_Runora::heat_names(std::int32_t heat) const { return event_->heat_names(heat); }
std::int16_t Form_Runora::crop_x() const { return review_->crop_x(); }
std::int16_t Form_Runora::crop_y() const { return review_->crop_y(); }
std::string Form_Runora::goal_line_text(int index) const { return review_->goal_line_text(index == 1 ? 1 : 0); }
bool Form_Runora::board_attached() const { return start_switch_->present(); }
std::string Form_Runora::board_serial() const { return start_switch_->board_serial(); }
// The switches come from the settings window, which is created and loaded, hidden, the first time
// one is asked for.
bool Form_Runora::auto_init() const { return infra_->settings_window().auto_init(); }
bool Form_Runora::open_after_finish() const { return infra_->settings_window().open_after_finish(); }
bool Form_Runora::escape_held() const { return key_filter_->escape_held(); }
void Form_Runora::Check_Attached() { start_switch_->Check_Attached(); }
void Form_Runora::Do_Close() {
  browser_->Do_Close();
  // The camera starts for the next heat: the heat labels name it again, not the heat just reviewed.
  event_->Display_Heat_Data();
}
void Form_Runora::open_last_heat() { browser_->item_last_heat_Click(); }
bool Form_Runora::live_view() const { return review_->live_view(); }
void Form_Runora::set_live_view(bool on) { review_->set_live_view(on); }
void Form_Runora::select_goal_camera() { review_->Option_selected_camera_Click(1); }

// Nothing is drawn on an empty surface. Otherwise the frame display's overlay is drawn first and
// the caption on top of it.
void Form_Runora::draw_live_overlay(DibPictureBox& picture) {
  cDIBSection& surface = picture.surface();
  if (surface.empty()) return;
  review_->draw_live_overlay();
  // The caption starts at 35% of the width and 90% of the height; on a 1920 by 1080 surface that
  // is x 672 and y 972. Camera 2 is captioned "Split", and any other camera "Goal".
  write_text_on_picture(surface, QPointF(surface.Width() * 0.35, surface.Height() * 0.90),
                        review_->active_camera() == 2 ? QStringLiteral("Split") : QStringLiteral("Goal"),
                        QFont(QStringLiteral("Times"), 52), review_->line_colour());
}

}  // namespace runora
