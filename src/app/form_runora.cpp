/*
 * Builds and runs the main window. The constructor creates the menu, loads compensations, and
 * makes the recording handler, the HDMI capture and the camera. It then builds the widgets, and
 * only after that creates the heat lifecycle, the start switch, the capture folder and the key
 * filter, because these take pointers to widgets that build_controls fills in. Form_Load must run
 * after construction and before show: it checks the board software and the single-instance lock,
 * then reads the settings that Arrange_form depends on. Runora_End is the one shutdown path. The
 * remaining methods answer the heat lifecycle's questions and draw the goal or split line over the
 * live picture.
 */
#include "app/form_runora.h"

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
#include <QVBoxLayout>

#include <charconv>
#include <filesystem>

#include "app/heat/capture_hdmi_camera.h"
#include "app/heat/heat_lifecycle.h"
#include "app/rules/arrange_form_layout.h"
#include "app/start_switch/control_box.h"
#include "app/start_switch/start_switch.h"
#include "app/startup/capture_folder.h"
#include "app/startup/key_filter.h"
#include "app/startup/single_instance_lock.h"
#include "board/board_library.h"
#include "capture/capture_hdmi.h"
#include "capture/dib_picture_box.h"
#include "capture/heat_frames.h"
#include "capture/sources/device_capture_component.h"
#include "capture/wu_lines.h"
#include "infra/error_handler.h"
#include "infra/form_runora_settings.h"
#include "infra/infra_commands.h"
#include "infra/init_globals.h"
#include "infra/program_globals.h"
#include "infra/settings_store.h"
#include "infra/trace.h"
#include "platform/clock.h"
#include "platform/do_sleep.h"
#include "platform/prompter.h"
#include "recording/video_file_handler.h"
#include "sim/shared_track_simulator.h"
#include "sim/track_window.h"

namespace runora {
namespace {

// The object name lets code elsewhere find the widget by name. The parent takes ownership of it.
QLabel* make_label(QWidget* parent, const char* name, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QString::fromUtf8(name));
  return l;
}

QPushButton* make_button(QWidget* parent, const char* name, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QString::fromUtf8(name));
  b->setMinimumHeight(32);
  return b;
}

// Whole numbers of a "a,b,c,d" or "w*h" text; nothing when one of them is not a number.
std::vector<std::int32_t> numbers_of(const std::string& text, char separator) {
  std::vector<std::int32_t> out;
  std::size_t start = 0;
  // Using <= lets the last field, which has no separator after it, be parsed. For "400*880" with
  // '*', the fields are [0,3) then [4,7), giving {400, 880}. For "400*" the second field is empty,
  // from_chars fails and the result is empty. Empty text also yields nothing.
  while (start <= text.size()) {
    // find returns npos when no separator is left; the min clamps the field's end to the end of
    // the text.
    const std::size_t end = std::min(text.find(separator, start), text.size());
    std::int32_t v = 0;
    const auto [p, ec] = std::from_chars(text.data() + start, text.data() + end, v);
    // A field with trailing characters such as "40x" is rejected, and so is a value that does not
    // fit in int32. A leading minus sign is accepted, so callers check the range themselves.
    if (ec != std::errc() || p != text.data() + end) return {};
    out.push_back(v);
    start = end + 1;
  }
  return out;
}

}  // namespace

Form_Runora::Form_Runora(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("Form_Runora"));
  setWindowTitle(QStringLiteral("Runora HDMI"));
  menu_ = build_main_menu(menuBar());
  Load_Compensations(compensations_);
  // InfraCommands gets two callbacks: one returns a copy of the current compensations, the other
  // reloads them from the settings.
  infra_ = new InfraCommands(
      this, [this] { return compensations_; }, [this] { Load_Compensations(compensations_); });
  infra_->connect_menu(menu_.action(QStringLiteral("item_show_settings")), menu_.action(QStringLiteral("item_misbehave")),
                       menu_.action(QStringLiteral("item_misbehave_untrapped")),
                       menu_.action(QStringLiteral("item_associate")));
  obj_XW3_Handler = std::make_unique<cls_VideoFile_handler>();
  obj_Capture_HDMI = std::make_unique<cls_Capture_HDMI>(std::make_unique<DeviceCaptureComponent>());
  camera_ = std::make_unique<CaptureHdmiCamera>(*obj_Capture_HDMI);
  build_controls();
  // HeatLifecycle keeps references to the widgets in w_, the camera and the recording handler, so
  // it can only be built after build_controls and those objects exist.
  heat_ = new HeatLifecycle(this, w_, *camera_, *obj_XW3_Handler, *this);
  // The four callbacks read heat_ when they fire, not when they are created, so heat_ must outlive
  // the start switch. The destructor deletes start_switch_ first for this reason.
  start_switch_ = new StartSwitch(*Frame_Control_box_, Label_Phidget_attached_, board_library(),
                                  {[this] { heat_->Handle_Start(); }, [this] { heat_->Handle_Capture_Start(); },
                                   [this] { heat_->Handle_Capture_End(); }, [this] { heat_->Stop_after_error(); }},
                                  this);
  capture_folder_ = new CaptureFolder(Label_capture_folder_, this);
  // The second callback gives focus to a child named Slider_play, and does nothing when there is
  // no such child.
  key_filter_ = new KeyFilter({nullptr, [this] {
                                 if (auto* slider = findChild<QWidget*>(QStringLiteral("Slider_play"))) slider->setFocus();
                               }},
                              this);
  // Installed on the whole application so keys are seen whichever widget has focus. The destructor
  // removes it first.
  qApp->installEventFilter(key_filter_);
  // Lets eventFilter see clicks on the menu bar for the service menu.
  menuBar()->installEventFilter(this);
  connect_commands();
}

// Teardown runs in dependency order. The start switch goes before the heat lifecycle its callbacks
// call. The heat lifecycle goes before the camera and capture it refers to. The camera goes before
// the capture object it wraps. Widgets and other parented objects are deleted later by Qt.
Form_Runora::~Form_Runora() {
  qApp->removeEventFilter(key_filter_);
  delete start_switch_;
  start_switch_ = nullptr;
  delete heat_;
  heat_ = nullptr;
  camera_.reset();
  obj_Capture_HDMI.reset();
}

void Form_Runora::build_controls() {
  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("Form_background"));
  setCentralWidget(central);

  w_.Picture_out = new DibPictureBox(central);
  w_.Picture_out->setObjectName(QStringLiteral("Picture_out"));

  // The box buttons and toggles of frame review go here.
  auto* settimes = new QGroupBox(QStringLiteral("Box times (frame review)"), central);
  settimes->setObjectName(QStringLiteral("Frame_settimes"));
  auto* st_layout = new QVBoxLayout(settimes);
  auto* placeholder = make_label(settimes, "Label_settimes_pending",
                                 QStringLiteral("Box buttons appear here when frame review is available."));
  placeholder->setEnabled(false);
  st_layout->addWidget(placeholder);
  // Arrange_form reads this fixed size to place the frame and to limit the picture height.
  settimes->setFixedSize(560, 70);
  Frame_settimes_ = settimes;

  auto* controls = new QWidget(central);
  controls->setObjectName(QStringLiteral("Frame_controls"));
  auto* col = new QVBoxLayout(controls);
  col->setContentsMargins(4, 4, 4, 4);
  // A flat button that shows the unset text until the capture folder is loaded.
  Label_capture_folder_ = make_button(controls, "Label_capture_folder", QString::fromUtf8(CaptureFolder::kUnset));
  Label_capture_folder_->setFlat(true);
  col->addWidget(Label_capture_folder_);

  auto* event_row = new QHBoxLayout();
  w_.Label_event = make_label(controls, "Label_event", QStringLiteral("No event"));
  event_row->addWidget(w_.Label_event);
  event_row->addWidget(make_label(controls, "Label_heat_caption", QStringLiteral("Heat")));
  Label_heat_num_ = make_label(controls, "Label_heat_num", QStringLiteral("1"));
  event_row->addWidget(Label_heat_num_);
  UpDown_heat_ = new QSpinBox(controls);
  UpDown_heat_->setObjectName(QStringLiteral("UpDown_heat"));
  // Form_Load relies on this range to clamp a stored heat number; for example, 150 becomes 99.
  UpDown_heat_->setRange(1, 99);
  event_row->addWidget(UpDown_heat_);
  col->addLayout(event_row);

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
  w_.Text_filename = new QLineEdit(controls);
  w_.Text_filename->setObjectName(QStringLiteral("Text_filename"));
  w_.Text_filename->setReadOnly(true);
  col->addWidget(w_.Text_filename);
  w_.Label_filesize = make_label(controls, "Label_filesize", {});
  col->addWidget(w_.Label_filesize);

  Frame_Control_box_ = new ControlBox(controls);
  // The start-heat button belongs to the control box; w_ only shares the pointer to it.
  w_.Command_start_heat = Frame_Control_box_->Command_start_heat;
  col->addWidget(Frame_Control_box_);

  auto* capture_row = new QHBoxLayout();
  w_.Cmd_capture = make_button(controls, "Cmd_capture", QStringLiteral("Capture"));
  capture_row->addWidget(w_.Cmd_capture);
  w_.Label_Coll_count = make_label(controls, "Label_Coll_count", QStringLiteral("0"));
  w_.Label_Coll_count->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
  capture_row->addWidget(w_.Label_Coll_count);
  col->addLayout(capture_row);

  w_.Label_heat_time = make_label(controls, "Label_heat_time", QStringLiteral("00:00,00"));
  QFont clock_font(QStringLiteral("Arial"), 26, QFont::Bold);
  w_.Label_heat_time->setFont(clock_font);
  col->addWidget(w_.Label_heat_time);
  w_.Command_finish = make_button(controls, "Command_finish", QStringLiteral("Heat finish"));
  col->addWidget(w_.Command_finish);

  auto* status = new QGroupBox(QStringLiteral("Control status"), controls);
  status->setObjectName(QStringLiteral("Frame_Control_status"));
  auto* status_layout = new QHBoxLayout(status);
  Label_Phidget_attached_ = make_label(status, "Label_Phidget_attached", QStringLiteral("Not attached"));
  status_layout->addWidget(Label_Phidget_attached_);
  auto* hide_status = make_button(status, "Command1", QStringLiteral("Hide"));
  connect(hide_status, &QPushButton::clicked, status, &QWidget::hide);
  status_layout->addWidget(hide_status);
  col->addWidget(status);
  w_.Frame_Control_status = status;

  auto* dogs = new QGroupBox(QStringLiteral("Heat"), controls);
  dogs->setObjectName(QStringLiteral("Frame_dogs_Heat"));
  auto* dogs_layout = new QHBoxLayout(dogs);
  auto* hide_dogs = make_button(dogs, "Command_hide", QStringLiteral("Hide"));
  connect(hide_dogs, &QPushButton::clicked, dogs, &QWidget::hide);
  dogs_layout->addWidget(hide_dogs);
  dogs->hide();
  col->addWidget(dogs);
  w_.Frame_dogs_Heat = dogs;

  Command_show_track_ = make_button(controls, "Command_show_track", QStringLiteral("Track window"));
  col->addWidget(Command_show_track_);
  col->addStretch(1);
  // Arrange_form uses this fixed width to size the controls column.
  controls->setFixedWidth(300);
  Frame_controls_ = controls;
}

void Form_Runora::connect_commands() {
  auto* exit = menu_.action(QStringLiteral("item_Exit"));
  exit->setEnabled(true);
  connect(exit, &QAction::triggered, this, [this] { Runora_End(); });
  auto* blink = menu_.action(QStringLiteral("item_Blink_LED"));
  blink->setEnabled(true);
  connect(blink, &QAction::triggered, this, [this] { start_switch_->item_Blink_LED_Click(); });
  auto* validate = menu_.action(QStringLiteral("item_validate_folder"));
  validate->setEnabled(true);
  connect(validate, &QAction::triggered, this, [this] { capture_folder_->Validate_Folder(); });
  // Each change saves Heat_ID at once. valueChanged fires only when the value actually changes, so
  // Form_Load's setValue(1) on a fresh spin box emits nothing; that is why Form_Load sets the
  // label itself as well.
  connect(UpDown_heat_, qOverload<int>(&QSpinBox::valueChanged), this, [this](int v) {
    Label_heat_num_->setText(QString::number(v));
    write_setting("Settings", "Heat_ID", std::to_string(v));
  });
  connect(Command_show_track_, &QPushButton::clicked, this, [this] { show_track_window(); });
  // The track window belongs to the simulated board and camera only.
  Command_show_track_->setVisible(board_library().chosen() == "sim");
}

void Form_Runora::show_track_window() {
  // Made on first use, then shown and raised: the window of the simulated track the camera and
  // board look at.
  if (!track_window_) {
    track_window_ = new TrackWindow(shared_track_simulator(), this);
    // The window flag makes this child a separate top-level window, while the form still owns it
    // and deletes it.
    track_window_->setWindowFlag(Qt::Window);
    track_window_->setObjectName(QStringLiteral("Form_track"));
  }
  track_window_->show();
  track_window_->raise();
}

// Returns false only when the board software check fails or another instance holds the lock, and
// main then exits with code 1. A thrown exception is reported, and the window is still shown.
bool Form_Runora::Form_Load(const std::string& command_line_path) {
  try {
    Trace_Text("*Form_Runora Form_Load, begin");
    move(0, 0);
    if (!start_switch_->Verify_Phidgets()) {
      prompter().message("Phidget software error!", {}, MessageKind::Critical);
      return false;
    }
    obj_XW3_Handler->Header();  // the recording object exists from here on
    Init_Globals();
    const auto& g = globals();
    Trace_Items("*Computer name = ", g.computer_name, " Windows = ", g.windows_version, " CPU = ", g.cpu_description,
                " OS = ", g.windows_version);
    Trace_Items(" Runora starting, version = ", g.version_text, " Computer = ", g.computer_name);
    Trace_Text("*Before InstallHook");
    Trace_Text("*After InstallHook");
    // The lock is held in a member for as long as the window lives.
    instance_lock_ = std::make_unique<SingleInstanceLock>(g.app_data_folder);
    if (!instance_lock_->acquired()) {
      hide();
      prompter().message("A previous instance of Runora is running!", {}, MessageKind::Critical);
      return false;
    }
    // The start time is recorded only once this process is known to be the sole instance.
    globals().program_start_mill = timeGetTime();
    start_switch_->Check_For_Phidget();
    if (start_switch_->drivers_present()) {
      start_switch_->open_board();
      Do_Sleep(1000, true);
      Trace_Items("*Phidget present ", start_switch_->board_text());
    }
    capture_folder_->load_Capture_Folder();
    Trace_Text("Form_Load, after load_Capture_Folder");
    const std::string heat_id = read_setting("Settings", "Heat_ID", "1");
    // toInt gives 0 for text that is not a number, so anything not positive becomes 1. The spin
    // box clamps values above 99.
    UpDown_heat_->setValue(QString::fromStdString(heat_id).toInt() > 0 ? QString::fromStdString(heat_id).toInt() : 1);
    Label_heat_num_->setText(QString::number(UpDown_heat_->value()));
    Load_Compensations(compensations_);
    Check_Attached();
    Trace_Items("*Command_dollar = ", command_line_path);
    if (!command_line_path.empty() && std::filesystem::is_regular_file(command_line_path)) {
      // Opening a recording for review belongs to the recording browser; until it is part of the
      // window the path is only traced.
      Trace_Items("*Open for review pending: ", command_line_path);
    }
    if (!start_switch_->drivers_present()) start_switch_->show_no_drivers();
    // The crop size must be read before Arrange_form, which sizes the picture from m_Crop_X and
    // m_Crop_Y.
    Read_Last_Crop();
    Read_Goal_Lines();
    Arrange_form();
    Trace_Text("Form_Runora Form_Load, end");
    return true;
  } catch (const std::exception& e) {
    report_failure(kForm_Runora, "Form_Load", e);
    return true;
  }
}

// The default "400*880" applies only when the setting is missing. Stored text that is malformed or
// outside 1..4096 leaves the current crop unchanged. The 4096 limit keeps both values within
// int16.
void Form_Runora::Read_Last_Crop() {
  const auto wh = numbers_of(read_setting("Settings", "lastcrop", "400*880"), '*');
  if (wh.size() == 2 && wh[0] > 0 && wh[1] > 0 && wh[0] <= 4096 && wh[1] <= 4096) {
    m_Crop_X = static_cast<std::int16_t>(wh[0]);
    m_Crop_Y = static_cast<std::int16_t>(wh[1]);
  }
}

void Form_Runora::Read_Goal_Lines() {
  for (int n = 1; n <= 2; ++n) {
    const std::string text = read_setting("Goal_Lines", "goal_Line" + std::to_string(n), "N/A");
    const auto v = numbers_of(text, ',');
    // Lines that fail either check stay as they were. The length check rejects the default "N/A";
    // the shortest text it accepts has seven characters, such as "0,0,0,0".
    if (text.size() > 6 && v.size() == 4) lines_[n - 1] = {v[0], v[1], v[2], v[3]};
  }
}

void Form_Runora::Arrange_form() {
  // The frame display shows the crop at a height the screen can hold.
  const QScreen* screen = this->screen();
  const int screen_h = screen ? screen->availableGeometry().height() : 1080;
  // Worked example: with 1080 pixels of available screen height and a 70-pixel frame, max_h is
  // max(200, 1080 − 160 − 70) = 850. A 400*880 crop then shows at h = 850 and w = 400 × 850 / 880
  // ≈ 386, which keeps the crop's aspect ratio.
  const int max_h = std::max(200, screen_h - 160 - Frame_settimes_->height());
  const int h = std::min<int>(m_Crop_Y, max_h);
  const int w = static_cast<int>(static_cast<double>(m_Crop_X) * h / m_Crop_Y);
  const LayoutBox picture{8, 8, w, h};
  // The controls column is made at least as tall as the picture.
  const int controls_h = std::max(Frame_controls_->sizeHint().height(), h);
  const ArrangedForm a = Arrange_form_layout(picture, {0, 0, Frame_settimes_->width(), Frame_settimes_->height()},
                                             {0, 0, Frame_controls_->width(), controls_h}, 0);
  w_.Picture_out->setGeometry(picture.left, picture.top, picture.width, picture.height);
  Frame_settimes_->move(a.settimes.left, a.settimes.top);
  Frame_controls_->setGeometry(a.controls.left, a.controls.top, a.controls.width, a.controls.height);
  // The layout leaves out the menu bar, so its height and 8 pixels are added to the window height.
  resize(a.window_width, a.window_height + menuBar()->sizeHint().height() + 8);
}

void Form_Runora::closeEvent(QCloseEvent* event) {
  // The close is never cancelled: closing the main window ends the program.
  Runora_End();
  event->accept();
}

bool Form_Runora::eventFilter(QObject* watched, QEvent* event) {
  // The service menu shows when "Form" is clicked with Alt held, or "Print" with Ctrl held.
  if (watched == menuBar() && event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QAction* at = menuBar()->actionAt(mouse->position().toPoint());
    QAction* debug = menu_.menu(QStringLiteral("menu_debug"))->menuAction();
    if (at && at == menu_.menu(QStringLiteral("Menu_Form"))->menuAction() &&
        mouse->modifiers().testFlag(Qt::AltModifier)) {
      // Alt-clicking Form toggles the service menu on and off; Ctrl-clicking Print only ever shows
      // it.
      debug->setVisible(!debug->isVisible());
    } else if (at && at == menu_.menu(QStringLiteral("menu_print"))->menuAction() &&
               mouse->modifiers().testFlag(Qt::ControlModifier)) {
      debug->setVisible(true);
    }
  }
  // The click is always passed on, so the menu still opens as normal.
  return QMainWindow::eventFilter(watched, event);
}

void Form_Runora::Runora_End() {
  // QApplication::closeAllWindows sends a close event back to this window, and its closeEvent
  // calls this method again. ending_ makes that second call return at once.
  if (ending_) return;
  try {
    Trace_Text("*Runora_end, begin");
    ending_ = true;
    heat_->set_ending();
    heat_->Stop_Camera();
    // Ten waits of 100 ms, about one second in all, before the heat frames are cleared.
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
// Every heat gets an empty set of names.
HeatNames Form_Runora::heat_names(std::int32_t) const { return {}; }
// Index 1 selects the second line; any other index selects the first.
GoalLine Form_Runora::goal_line(int index) const { return lines_[index == 1 ? 1 : 0]; }
bool Form_Runora::board_attached() const { return start_switch_->present(); }
std::string Form_Runora::board_serial() const { return globals().board_serial; }
bool Form_Runora::auto_init() const { return infra_->settings_window().auto_init(); }
bool Form_Runora::open_after_finish() const { return infra_->settings_window().open_after_finish(); }
bool Form_Runora::escape_held() const { return key_filter_->escape_held(); }
void Form_Runora::Check_Attached() { start_switch_->Check_Attached(); }
void Form_Runora::Do_Close() { obj_XW3_Handler->Close_File(); }
void Form_Runora::open_last_heat() { Trace_Text("*Open last heat: review not available"); }

void Form_Runora::draw_live_overlay(DibPictureBox& picture, int active_camera) {
  cDIBSection& surface = picture.surface();
  if (surface.empty()) return;
  // Camera 2 shows the second line with the caption Split. Any other camera shows the first line
  // with the caption Goal.
  const bool goal = active_camera != 2;
  const Bgr colour = goal ? Bgr{128, 255, 128} : Bgr{0, 255, 255};
  const GoalLine line = goal_line(goal ? 0 : 1);
  // A line whose four coordinates are all zero is not drawn.
  if (line.x1 != 0 || line.y1 != 0 || line.x2 != 0 || line.y2 != 0) {
    // Lines are kept in the crop's pixels; the display may show the crop smaller.
    const double sx = static_cast<double>(surface.Width()) / std::max<int>(1, m_Crop_X);
    const double sy = static_cast<double>(surface.Height()) / std::max<int>(1, m_Crop_Y);
    auto pt = [&](std::int32_t x, std::int32_t y) {
      // Scaled coordinates are truncated toward zero when cast to int16.
      return LinePoint{static_cast<std::int16_t>(x * sx), static_cast<std::int16_t>(y * sy)};
    };
    WuLines::draw_line(surface, pt(line.x1, line.y1), pt(line.x2, line.y2), colour, 1);
  }
  // The surface is stored bottom-up: painting through a flipped painter writes the caption upright.
  QImage image(surface.DIBSectionBitsPtr(), surface.Width(), surface.Height(), surface.BytesPerScanLine(),
               QImage::Format_BGR888);
  // The QImage wraps the surface's own bits without copying them, so painting writes straight into
  // the picture that is displayed.
  QPainter p(&image);
  p.translate(0, surface.Height());
  p.scale(1, -1);
  QFont font(QStringLiteral("Times"));
  // The caption height is one fourteenth of the picture height, with a minimum of 12 pixels; for
  // example, 850 gives 60.
  font.setPixelSize(std::max(12, surface.Height() / 14));
  p.setFont(font);
  p.setPen(QColor(colour.red, colour.green, colour.blue));
  // Because of the flip, painter y is measured from the top of the displayed picture. The
  // caption's baseline therefore sits 90% of the way down and 35% across.
  p.drawText(QPointF(surface.Width() * 0.35, surface.Height() * 0.90), goal ? QStringLiteral("Goal") : QStringLiteral("Split"));
}

}  // namespace runora
