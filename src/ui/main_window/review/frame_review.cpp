/*
 * Runs the review panel: the picture box showing one frame or field of the open recording, the
 * slider that picks it, the clock and field labels, the camera radio buttons, and the goal and
 * split lines drawn over the picture. Slider_play_Scroll is the central repaint; slider moves,
 * line drags, menu toggles and mode changes end there. It redraws the frame, the lines, optional
 * HD data and the overlay hook, then updates the elapsed time kept for box clicks. Line ends are
 * held in picture coordinates (index 0 for camera 1, Goal; index 1 for camera 2, Split) and
 * converted to and from the scaled, stretched display. show_recording prepares the panel for a
 * newly opened recording, and close_view undoes it.
 */
#include "main_window/review/frame_review.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "capture/picture_text.h"
#include "main_window/review/debug_text_window.h"
#include "review/goal_line_rules.h"
#include "main_window/review/review_picture_box.h"
#include "main_window/review/review_slider.h"
#include "strip/finish_strip.h"
#include "strip/finish_strip_window.h"
#include "infra/error_handler.h"
#include "infra/error_locations.h"
#include "infra/program_globals.h"
#include "infra/settings_store.h"
#include "infra/trace.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "recording/video_file_handler.h"
#include "timing/display_mill_time.h"
#include "timing/frame_elapsed.h"
#include "timing/row_time.h"
#include "timing/slider_positions.h"

namespace runora {

namespace {

constexpr int kKeyLeft = 37;
constexpr int kKeyRight = 39;
constexpr int kKeypad4 = 100;
constexpr int kKeypad6 = 102;

// These captions are parsed by crop_of_caption, and their order matches the menu items
// item_crop_size_0 to item_crop_size_2.
const char* const kCropCaptions[] = {"400*880", "600*1080", "576*720"};
// The part after '/' becomes the horizontal stretch, with a comma read as the decimal point; for
// example "1/1,5" gives 1.5.
const char* const kExtensionCaptions[] = {"1/1", "1/1,5", "1/2"};

// The caption "600*1080" as width and height.
bool crop_of_caption(const QString& caption, std::int16_t& width, std::int16_t& height) {
  // For example "600*1080" gives width 600 and height 1080. Anything that is not two integers in
  // the range 1..8192 returns false and leaves width and height untouched.
  const QStringList parts = caption.split(QLatin1Char('*'));
  if (parts.size() != 2) return false;
  bool ok_w = false;
  bool ok_h = false;
  const int w = parts[0].toInt(&ok_w);
  const int h = parts[1].toInt(&ok_h);
  if (!ok_w || !ok_h || w < 1 || h < 1 || w > 8192 || h > 8192) return false;
  width = static_cast<std::int16_t>(w);
  height = static_cast<std::int16_t>(h);
  return true;
}

}  // namespace

FrameReview::FrameReview(cls_VideoFile_handler& recording, const MainMenu& menu, FrameReviewHost host, QWidget* parent)
    : QObject(parent), recording_(recording), host_(std::move(host)) {
  setObjectName(QStringLiteral("FrameReview"));
  build_panel(parent);
  connect_menu(menu);
}

FrameReview::~FrameReview() = default;

void FrameReview::build_panel(QWidget* parent) {
  panel_ = new QWidget(parent);
  panel_->setObjectName(QStringLiteral("Panel_review"));
  auto* layout = new QVBoxLayout(panel_);
  layout->setContentsMargins(0, 0, 0, 0);
  picture_ = new ReviewPictureBox(panel_);
  // The picture box is 4 pixels larger than the crop in each direction, as Set_Cropping also makes
  // it. The unstretched width is remembered for apply_stretch.
  picture_->setFixedSize(m_Crop_X + 4, m_Crop_Y + 4);
  m_Picture_base_width = picture_->width();
  layout->addWidget(picture_, 0, Qt::AlignLeft | Qt::AlignTop);
  slider_ = new ReviewSlider(panel_);
  layout->addWidget(slider_);
  auto* row = new QHBoxLayout();
  label_heat_time_ = new QLabel(QStringLiteral(" 00:00,00"), panel_);
  label_heat_time_->setObjectName(QStringLiteral("Label_heat_time"));
  QFont clock_font = label_heat_time_->font();
  clock_font.setPointSize(20);
  clock_font.setBold(true);
  label_heat_time_->setFont(clock_font);
  // The live clock reads "00:00,00" and a review time " 00:25,00" (a leading blank): set against
  // its right edge in a box as wide as the longest time, the digits stay where they are.
  label_heat_time_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The width fits the longest time with a sign and hours, plus 8 pixels, so shorter times do not
  // make the label change size.
  label_heat_time_->setFixedWidth(QFontMetrics(clock_font).horizontalAdvance(QStringLiteral("-00:00:00,00")) + 8);
  label_field_ = new QLabel(panel_);
  label_field_->setObjectName(QStringLiteral("Label_field"));
  label_field_->setMinimumWidth(60);
  live_button_ = new QPushButton(panel_);
  live_button_->setObjectName(QStringLiteral("cmd_live_view"));
  set_live_view(false);
  camera_goal_ = new QRadioButton(QStringLiteral("Goal"), panel_);
  camera_goal_->setObjectName(QStringLiteral("Option_selected_camera_1"));
  camera_goal_->setChecked(true);
  camera_split_ = new QRadioButton(QStringLiteral("Split"), panel_);
  camera_split_->setObjectName(QStringLiteral("Option_selected_camera_2"));
  row->addWidget(label_heat_time_);
  row->addWidget(label_field_);
  row->addStretch(1);
  row->addWidget(camera_goal_);
  row->addWidget(camera_split_);
  strip_button_ = new QPushButton(QStringLiteral("Finish strip"), panel_);
  strip_button_->setObjectName(QStringLiteral("cmd_finish_strip"));
  strip_button_->setToolTip(QStringLiteral("The pixels along the line from every picture, side by side in time"));
  row->addWidget(strip_button_);
  row->addWidget(live_button_);
  layout->addLayout(row);

  // valueChanged has two receivers: the repaint here and, further down, the finish strip window.
  // Handlers that block the slider's signals reach neither receiver and repaint explicitly.
  connect(slider_, &QSlider::valueChanged, this, [this] { Slider_play_Scroll(); });
  // Jumps to the first position with signals blocked, so the repaint happens exactly once, through
  // the explicit call.
  connect(slider_, &ReviewSlider::pressed_at_left, this, [this] {
    const QSignalBlocker block(slider_);
    slider_->setValue(slider_->minimum());
    Slider_play_Scroll();
  });
  connect(slider_, &ReviewSlider::released, this, [this] {
    if (host_.slider_released) host_.slider_released();
  });
  connect(slider_, &ReviewSlider::key_down, this,
          [this](int code, Qt::KeyboardModifiers mods) { Slider_play_KeyDown(code, mods); });
  connect(picture_, &ReviewPictureBox::mouse_down, this,
          [this](Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y) { Picture_out_MouseDown(b, m, x, y); });
  connect(picture_, &ReviewPictureBox::mouse_move, this,
          [this](Qt::MouseButtons b, int x, int y) { Picture_out_MouseMove(b, x, y); });
  connect(picture_, &ReviewPictureBox::mouse_up, this, [this] { Picture_out_MouseUp(); });
  connect(live_button_, &QPushButton::clicked, this, [this] { cmd_live_view_Click(); });
  connect(strip_button_, &QPushButton::clicked, this, [this] { cmd_finish_strip_Click(); });
  // The strip window follows the slider only once it has been created.
  connect(slider_, &QSlider::valueChanged, this, [this](int position) {
    if (strip_window_ != nullptr) strip_window_->show_position(position);
  });
  connect(camera_goal_, &QRadioButton::clicked, this, [this] { Option_selected_camera_Click(1); });
  connect(camera_split_, &QRadioButton::clicked, this, [this] { Option_selected_camera_Click(2); });
}

void FrameReview::connect_menu(const MainMenu& menu) {
  // A missing action returns null and connects nothing; each found action is enabled.
  auto hook = [&](const char* name, auto&& slot) {
    QAction* a = menu.action(QString::fromLatin1(name));
    if (a == nullptr) return static_cast<QAction*>(nullptr);
    a->setEnabled(true);
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  hook("item_reset_line", [this] { item_reset_line_Click(); });
  displace_ = hook("item_displace_goalline", [this] { item_displace_goalline_Click(); });
  // displace_ticked reads this check mark, so the displacement only works if the action exists.
  if (displace_ != nullptr) displace_->setCheckable(true);
  for (int i = 0; i < 3; ++i) {
    crop_items_[static_cast<std::size_t>(i)] =
        hook(("item_crop_size_" + std::to_string(i)).c_str(), [this, i] { item_crop_size_Click(i); });
    extension_items_[static_cast<std::size_t>(i)] =
        hook(("item_extension_" + std::to_string(i)).c_str(), [this, i] { item_extension_Click(i); });
  }
  hook("item_pic_size", [this] { item_pic_size_Click(); });
  // Ticking the HD data item only repaints; Slider_play_Scroll reads the tick through hd_data_ and
  // draws the data.
  if (QAction* hd = hook("item_display_HD_data", [this] { Slider_play_Scroll(); })) hd->setCheckable(true);
  hd_data_ = menu.action(QStringLiteral("item_display_HD_data"));
  // The first extension, "1/1", starts ticked.
  if (extension_items_[0] != nullptr) extension_items_[0]->setChecked(true);
}

// ---- start-up ---------------------------------------------------------------------------------

void FrameReview::Read_Goal_Lines() {
  // Settings keys 1 and 2 map to line indices 0 and 1. Each line is read inside its own try, so a
  // failure on one line does not stop the other.
  for (int n = 1; n <= 2; ++n) {
    try {
      // The settings section is "Goal_Lines" with a capital L in stored files: keep it.
      const std::string text = read_setting("Goal_Lines", "goal_Line" + std::to_string(n), "N/A");
      // A text that does not parse leaves the line in use unchanged.
      if (const auto line = parse_goal_line(text)) set_line(n - 1, line->p1, line->p2);
    } catch (const std::exception& e) {
      // One bad stored line keeps its old value; the other camera's line is still read.
      report_failure(kForm_Runora, "Read_Goal_Lines", e);
    }
    // A new installation has no stored line: it starts with the line down the middle of the
    // picture, as "Reset Goal line" puts it, so the first heat is recorded and reviewed with a
    // line to time against. It is stored only when the operator drags it.
    if (marks_nothing(GoalLine{line_p1(n - 1), line_p2(n - 1)})) {
      // At start-up no recording is shown, so picture_size is the crop size.
      const QSize picture = picture_size();
      const GoalLine middle = reset_goal_line(picture.width(), picture.height());
      set_line(n - 1, middle.p1, middle.p2);
    }
  }
}

void FrameReview::Read_Last_Crop() {
  // A stored caption matching none of the three crop captions selects nothing. A match goes
  // through the menu handler, which stores the setting again and tells the host.
  const QString wanted = QString::fromStdString(read_setting("Settings", "lastcrop", "400*880"));
  for (int i = 0; i < 3; ++i)
    if (wanted == QLatin1String(kCropCaptions[i])) item_crop_size_Click(i);
}

// ---- live picture -----------------------------------------------------------------------------

void FrameReview::set_live_view(bool on) {
  // The flag and the caption always change together here.
  m_Live_view = on;
  // The caption names what the next click does.
  live_button_->setText(on ? QStringLiteral("Live view off") : QStringLiteral("Live view on"));
}

void FrameReview::cmd_live_view_Click() {
  // A click arriving too soon after the last accepted one is dropped.
  if (!live_click_.accept(timeGetTime())) return;
  if (m_Live_view) {
    set_live_view(false);
    // Switching off also blanks the picture.
    Clear_Picture();
  } else {
    set_live_view(true);
  }
}

void FrameReview::draw_live_overlay() {
  // Camera 0, meaning none selected, draws no overlay.
  if (m_Active_camera < 1 || m_Active_camera > 2) return;
  const GoalLine shown = display_line(m_Active_camera - 1);
  WuLines::draw_line(picture_->surface(), shown.p1, shown.p2, m_GoalLine_Colour, 2);
  Draw_Goalline_Selection_Boxes();
  picture_->update();
}

// ---- lines ------------------------------------------------------------------------------------

void FrameReview::set_line(int index, LinePoint p1, LinePoint p2) {
  // at() throws for any index other than 0 or 1; the callers' try blocks report that.
  m_Line_P1.at(static_cast<std::size_t>(index)) = p1;
  m_Line_P2.at(static_cast<std::size_t>(index)) = p2;
}

QSize FrameReview::picture_size() const {
  // While a recording is shown this is the recording's size; otherwise it is the crop size, at
  // least 1 in each direction so the conversions never divide by zero.
  if (review_picture_size_.isValid()) return review_picture_size_;
  return {std::max<int>(1, m_Crop_X), std::max<int>(1, m_Crop_Y)};
}

LinePoint FrameReview::to_display(LinePoint p) const {
  const QSize picture = picture_size();
  // For example, picture width 600 shown at 300, x = 101 gives 50.5, which lround turns into 51.
  const auto scaled = [](int v, int display, int source) {
    return static_cast<std::int16_t>(std::lround(static_cast<double>(v) * display / source));
  };
  return {scaled(p.x, picture_->width(), picture.width()), scaled(p.y, picture_->height(), picture.height())};
}

LinePoint FrameReview::to_picture(int x, int y) const {
  const QSize picture = picture_size();
  // The reverse of to_display, for example x = 51 at display 300 of picture 600 gives 102. A
  // display width of 0 is treated as 1.
  const auto scaled = [](int v, int source, int display) {
    return static_cast<std::int16_t>(std::lround(static_cast<double>(v) * source / std::max(1, display)));
  };
  return {scaled(x, picture.width(), picture_->width()), scaled(y, picture.height(), picture_->height())};
}

// Like to_picture, but without rounding, so positions keep their fractions of a pixel.
QPointF FrameReview::picture_position(int display_x, int display_y) const {
  const QSize picture = picture_size();
  return {static_cast<double>(display_x) * picture.width() / std::max(1, picture_->width()),
          static_cast<double>(display_y) * picture.height() / std::max(1, picture_->height())};
}

QPointF FrameReview::display_position(QPointF picture) const {
  const QSize size = picture_size();
  return {picture.x() * picture_->width() / std::max(1, size.width()),
          picture.y() * picture_->height() / std::max(1, size.height())};
}

void FrameReview::show_position(int position) {
  if (!recording_.File_open()) return;
  // Signals are blocked, so the strip window, which calls this method, is not told back about a
  // position it sent; the repaint is explicit. Out-of-range positions are clamped.
  const QSignalBlocker block(slider_);
  slider_->setValue(std::clamp(position, slider_->minimum(), slider_->maximum()));
  Slider_play_Scroll();
}

GoalLine FrameReview::display_line(int index) const {
  return {to_display(line_p1(index)), to_display(line_p2(index))};
}

std::string FrameReview::goal_line_text(int index) const {
  return runora::goal_line_text(GoalLine{line_p1(index), line_p2(index)});
}

void FrameReview::Option_selected_camera_Click(int index) {
  // Only 1 (Goal) and 2 (Split) are accepted.
  if (index != 1 && index != 2) return;
  m_Active_camera = index;
  (index == 1 ? camera_goal_ : camera_split_)->setChecked(true);
  Slider_play_Scroll();
  // The colour is set after the repaint, so it applies from the next drawing on.
  m_GoalLine_Colour = index == 1 ? kGoalColour : kSplitColour;
}

void FrameReview::Reset_Goal_Line(int camera) {
  try {
    if (camera < 1 || camera > 2) return;
    const QSize picture = picture_size();
    const GoalLine line = reset_goal_line(picture.width(), picture.height());
    set_line(camera - 1, line.p1, line.p2);
    // With no recording open, the new line is drawn on the next repaint.
    if (recording_.File_open()) Slider_play_Scroll();
  } catch (const std::exception& e) {
    report_failure(kForm_Runora, "Reset_Goal_Line", e);
  }
}

void FrameReview::Save_Goal_line() {
  if (m_Active_camera < 1 || m_Active_camera > 2) return;
  // Only the active camera's line is stored, in the picture coordinates held in m_Line_P1 and
  // m_Line_P2.
  write_setting("Goal_lines", "Goal_line" + std::to_string(m_Active_camera), goal_line_text(m_Active_camera - 1));
}

void FrameReview::Draw_Goal_Line(LinePoint p1, LinePoint p2, bool displaced) {
  // With a recording open, the colour follows the line view being reviewed and replaces the colour
  // set by the camera choice.
  if (recording_.File_open()) m_GoalLine_Colour = m_Active_position == LineView::Split ? kSplitColour : kGoalColour;
  const Bgr colour = displaced && displace_ticked() ? kDisplacedColour : m_GoalLine_Colour;
  WuLines::draw_line(picture_->surface(), p1, p2, colour, 2);
}

void FrameReview::Draw_Goalline_Selection_Boxes() {
  if (m_Active_camera < 1 || m_Active_camera > 2) return;
  cDIBSection& s = picture_->surface();
  const Bgr blue{255, 0, 0};
  auto put = [&](int x, int y) {
    if (s.contains(x, y)) s.set_pixel(x, y, blue);
  };
  const GoalLine shown = display_line(m_Active_camera - 1);
  // Each end gets a 13 by 13 square outline (d from -6 to 6); pixels outside the surface are
  // skipped.
  for (LinePoint p : {shown.p1, shown.p2}) {
    for (int d = -6; d <= 6; ++d) {
      put(p.x + d, p.y - 6);
      put(p.x + d, p.y + 6);
      put(p.x - 6, p.y + d);
      put(p.x + 6, p.y + d);
    }
  }
}

void FrameReview::Check_Within_Goal_Selection_Boxes(int x, int y) {
  if (m_Active_camera < 1 || m_Active_camera > 2) return;
  // Returns 0 outside both boxes, and 1 or 2 for the box around p1 or p2, as the drag code reads
  // it.
  m_Selected_point = goal_selection_point(display_line(m_Active_camera - 1), x, y);
}

// ---- mouse on the picture ---------------------------------------------------------------------

void FrameReview::Picture_out_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers mods, int x, int y) {
  try {
    // With Shift held, the click position is shown in the window caption, even when no camera is
    // selected.
    if (mods.testFlag(Qt::ShiftModifier) && host_.set_window_caption)
      host_.set_window_caption(QStringLiteral("X = %1 Y= %2").arg(x).arg(y));
    if (m_Active_camera == 0) {
      prompter().beep();
      return;
    }
    if (button != Qt::LeftButton) return;
    press_x_ = x;
    press_y_ = y;
    // Both ends are saved at the press, so each mouse move computes the drag from the press point
    // and small moves do not add up.
    saved_p1_ = line_p1(m_Active_camera - 1);
    saved_p2_ = line_p2(m_Active_camera - 1);
    Check_Within_Goal_Selection_Boxes(x, y);
    m_Drag_point = m_Selected_point;
    m_Line_moved = false;
    // A left click away from the line ends on a recorded frame, not on the live picture, goes to
    // the click hook instead of starting a drag.
    if (m_Selected_point == 0 && click_hook_ && recording_.File_open() && !live_picture_shown()) click_hook_(x, y);
  } catch (const std::exception& e) {
    report_failure(kForm_Runora, "Picture_out_MouseDown", e);
  }
}

void FrameReview::Picture_out_MouseMove(Qt::MouseButtons buttons, int x, int y) {
  try {
    if (m_Active_camera == 0) {
      picture_->unsetCursor();
      return;
    }
    Check_Within_Goal_Selection_Boxes(x, y);
    // The cross cursor shows that a press here would grab a line end.
    if (m_Selected_point >= 1) picture_->setCursor(Qt::CrossCursor);
    else picture_->unsetCursor();
    if (!buttons.testFlag(Qt::LeftButton) || m_Drag_point == 0) return;
    const LinePoint saved = m_Drag_point == 1 ? saved_p1_ : saved_p2_;
    // When dragged_end gives no position, the line is left as it is.
    const auto moved = dragged_end(to_display(saved), press_x_, press_y_, x, y, picture_->width(), picture_->height());
    if (!moved) return;
    const auto i = static_cast<std::size_t>(m_Active_camera - 1);
    (m_Drag_point == 1 ? m_Line_P1[i] : m_Line_P2[i]) = to_picture(moved->x, moved->y);
    m_Line_moved = true;
    // While reviewing there is no live picture to show the drag: the frame is shown again. An open
    // recording means the camera is stopped, whatever the live-view switch says.
    if (recording_.File_open()) {
      Slider_play_Scroll();
      Draw_Goalline_Selection_Boxes();
      picture_->update();
    }
  } catch (const std::exception& e) {
    report_failure(kForm_Runora, "Picture_out_MouseMove", e);
  }
}

void FrameReview::Picture_out_MouseUp() {
  try {
    if (m_Active_camera == 0) return;
    // Any drag ends on release. The line is saved to the settings only if it actually moved, so a
    // plain click writes nothing.
    m_Drag_point = 0;
    m_Selected_point = 0;
    if (m_Line_moved) {
      Save_Goal_line();
      m_Line_moved = false;
      // The frame is shown again with the line where it was let go, without the selection boxes.
      if (recording_.File_open()) Slider_play_Scroll();
    }
  } catch (const std::exception& e) {
    report_failure(kForm_Runora, "Picture_out_MouseUp", e);
  }
}

// ---- review -----------------------------------------------------------------------------------

void FrameReview::size_picture(int width, int height) {
  // Sizes below 1 pixel are raised to 1.
  picture_->setFixedSize(std::max(1, width), std::max(1, height));
}

void FrameReview::apply_stretch() {
  // For example, base width 404 at stretch 1.5 gives 606 pixels.
  picture_->setFixedWidth(std::max(1, static_cast<int>(std::lround(m_Picture_base_width * m_Current_X_stretch))));
}

bool FrameReview::show_recording() {
  // Whether the slider steps through fields or frames is decided from the measured frame rate and
  // the interlacing. The displacement offset starts again at 0 for each recording.
  m_Field_display = slider_counts_fields(recording_.Measured_fps(), recording_.RGB_interlaced());
  m_Goal_offset = 0;
  const int w = recording_.Width();
  const int h = recording_.Height();
  int available = 0;
  // Without the host callback, the available height is the primary screen's available height minus
  // 200.
  if (host_.available_picture_height) available = host_.available_picture_height();
  else if (const QScreen* screen = QGuiApplication::primaryScreen()) available = screen->availableGeometry().height() - 200;
  review_picture_size_ = (w > 0 && h > 0) ? QSize(w, h) : QSize();
  int shown_w = w;
  int shown_h = h;
  // A picture too tall for the screen is scaled to fit the height, keeping its aspect. For
  // example, 600 by 1080 with 880 available gives 488 by 880. The multiplication is done in long
  // long.
  if (available > 0 && available < h && h > 0) {
    shown_h = available;
    shown_w = static_cast<int>(static_cast<long long>(available) * w / h);
  }
  size_picture(shown_w, shown_h);
  m_Picture_base_width = std::max(1, shown_w);
  apply_stretch();
  // A recording without fields is sized but leaves the slider untouched and returns false.
  if (recording_.Num_fields() <= 0) return false;
  {
    // The range and position are set with signals blocked; the single repaint comes at the end.
    const QSignalBlocker block(slider_);
    slider_->setMinimum(1);
    // The maximum is at least 1, even when the slider has no positions to count.
    slider_->setMaximum(std::max(1, slider_positions(recording_.Num_Frames(), m_Field_display)));
    slider_->setValue(1);
  }
  // The lines in effect when the heat was recorded; the settings keep theirs for the next start.
  const std::string stored[2] = {recording_.Runo_Goal_Finish(), recording_.Runo_Goal_Split()};
  for (int i = 0; i < 2; ++i) {
    try {
      // A stored line whose ends coincide (a heat recorded before any line was set) marks
      // nothing: the line in use stays, so the review still has a line to time against.
      if (const auto line = parse_goal_line(stored[i]); line && !marks_nothing(*line)) set_line(i, line->p1, line->p2);
    } catch (const std::exception&) {
      // A recording made without that line keeps the header's placeholder text: the line in
      // use stays as it is.
      Trace_Items("*Handle_Open, no stored line ", i + 1, ": ", stored[i]);
    }
  }
  // The recording's start time is the reference for every elapsed time shown or read later.
  m_File_start_PC_mill = recording_.Runo_start_PC_mill();
  // Each recording opens in the goal view; the selected camera is not changed here.
  m_Active_position = LineView::Goal;
  Slider_play_Scroll();
  if (host_.arrange_form) host_.arrange_form();
  return true;
}

void FrameReview::cmd_finish_strip_Click() {
  try {
    // The strip needs a recorded frame, so it is refused while the live picture is shown.
    if (!recording_.File_open() || live_picture_shown()) {
      prompter().beep();
      return;
    }
    // The window is created once and then rebuilt for each request. Its callback moves the review
    // to a picked position.
    if (strip_window_ == nullptr)
      strip_window_ = new FinishStripWindow([this](int position) { show_position(position); }, panel_->window());
    const int index = line_index(m_Active_position);
    // The strip follows the line of the view currently being reviewed.
    strip_window_->build(strip_source_of(recording_, m_Field_display, GoalLine{line_p1(index), line_p2(index)}));
    strip_window_->show_position(slider_->value());
  } catch (const std::exception& e) {
    report_failure(kForm_Runora, "cmd_finish_strip_Click", e);
  }
}

void FrameReview::close_view() {
  // The strip belongs to the recording that closes.
  if (strip_window_ != nullptr) {
    strip_window_->stop();
    strip_window_->hide();
  }
  // Forgetting the recording's size makes picture_size fall back to the crop.
  review_picture_size_ = QSize();
  // A crop chosen while the recording was open is applied now.
  if (crop_display_pending_) {
    crop_display_pending_ = false;
    Set_Cropping(m_Crop_X, m_Crop_Y);
  }
  Clear_Picture();
  label_field_->clear();
  const QSignalBlocker block(slider_);
  // The range collapses to a single position, with signals blocked so the strip window is not
  // told.
  slider_->setRange(1, 1);
  slider_->setValue(1);
}

int FrameReview::slider_position() const { return slider_->value(); }

void FrameReview::Slider_play_Scroll() {
  if (!recording_.File_open()) return;
  // The host hides heat data on every call, even one that returns at the re-entrancy check.
  if (host_.hide_heat_data) host_.hide_heat_data();
  // Guards against re-entry during a repaint. The guard clears the flag on every exit, including
  // when an exception is thrown.
  if (scrolling_) return;
  scrolling_ = true;
  struct Guard {
    bool& flag;
    ~Guard() { flag = false; }
  } guard{scrolling_};
  try {
    const int p = slider_->value();
    // Draws the field or the frame at position p, depending on what the slider counts.
    if (m_Field_display) recording_.Draw_RGB_Field(p, *picture_);
    else recording_.Draw_RGB_frame(p, *picture_);
    const GoalLine shown = display_line(line_index(m_Active_position));
    Draw_Goal_Line(shown.p1, shown.p2, false);
    // The displaced line: a copy of the goal line shifted sideways by the offset in pixels of the
    // display, a measuring aid beside the line. The timing never sees it.
    if (displace_ticked() && m_Goal_offset != 0) {
      const GoalLine shifted = displaced_line(shown, m_Goal_offset);
      Draw_Goal_Line(shifted.p1, shifted.p2, true);
    }
    if (hd_data_ != nullptr && hd_data_->isChecked()) {
      QFont font(QStringLiteral("Times"), 20, QFont::Bold);
      const QFontMetrics metrics(font);
      const QString lines[] = {
          QStringLiteral("Cap. local = ") + QString::fromStdString(Display_Mill_Time(recording_.XW3_Capture_local(), false)),
          QStringLiteral("Cap. delta = ") + QString::number(recording_.XW3_Capture_Delta()),
          QStringLiteral("JPEG size = ") + QString::number(recording_.XW3_JPEG_Size()),
          QStringLiteral("JPEG quality = ") + QString::number(recording_.XW3_Compression_Quality())};
      // The HD lines start 20 pixels plus the font ascent from the top and go down one line height
      // each.
      int y = 20 + metrics.ascent();
      for (const QString& line : lines) {
        write_text_on_picture(picture_->surface(), QPointF(0, y), line, font, Bgr{255, 255, 0});
        y += metrics.height();
      }
    }
    if (overlay_hook_) overlay_hook_();
    picture_->update();
    // The elapsed time of the shown frame is kept for later reads, not just displayed.
    m_Heat_Elapsed_AR = elapsed_at_shown_frame();
    label_heat_time_->setText(QString::fromStdString(Display_Mill_Time(m_Heat_Elapsed_AR, false)));
    // The labels are repainted at once instead of waiting for the event loop.
    label_heat_time_->repaint();
    label_field_->setText(QString::number(p));
    label_field_->repaint();
  } catch (const std::exception& e) {
    report_failure(kForm_Runora, "Slider_play_Scroll", e);
  }
}

std::int32_t FrameReview::elapsed_at_shown_frame() {
  // The second field is used when the recording shows field 2.
  return frame_elapsed_mill(recording_.Timestamp_long(), m_File_start_PC_mill, recording_.Field_To_Show() == 2,
                            goal_compensation_mill(recording_.Runo_Goal_compensation()));
}

void FrameReview::Clear_Picture() {
  picture_->clear();
}

void FrameReview::set_line_view(LineView view) {
  m_Active_position = view;
  // The camera number is the enum value of the view, and the radio button for that view is checked
  // to match.
  m_Active_camera = static_cast<int>(view);
  m_GoalLine_Colour = view == LineView::Split ? kSplitColour : kGoalColour;
  (view == LineView::Goal ? camera_goal_ : camera_split_)->setChecked(true);
}

void FrameReview::write_line_label(const QString& label) {
  cDIBSection& s = picture_->surface();
  // The label goes at 10 % of the width from the left and 90 % of the height from the top, in the
  // current line colour.
  write_text_on_picture(s, QPointF(static_cast<int>(s.Width() * 0.1), static_cast<int>(s.Height() * 0.9)), label,
                        QFont(QStringLiteral("Times"), 16), m_GoalLine_Colour);
  picture_->update();
}

void FrameReview::focus_slider() {
  // Focus is set only while the slider is visible.
  if (slider_->isVisible()) slider_->setFocus();
}

void FrameReview::focus_picture() { picture_->setFocus(); }

// ---- goto -------------------------------------------------------------------------------------

std::int32_t FrameReview::elapsed_at(int position) {
  // The time stamp is in the record: the frame need not be decoded to know its time.
  const SliderPicture shown = picture_at_position(position, m_Field_display);
  recording_.Read_RGB_sample(shown.frame, false);
  return frame_elapsed_mill(recording_.Timestamp_long(), m_File_start_PC_mill, shown.second_field,
                            goal_compensation_mill(recording_.Runo_Goal_compensation()));
}

double FrameReview::readout_ms() {
  // With no recording open, or with a rotated picture, the readout is 0, so row_time_at_position
  // returns the plain frame time.
  if (!recording_.File_open() || recording_.RGB_Rotated()) return 0.0;
  return readout_from_text(recording_.Runo_Goal_readout()).value_or(0.0);
}

// Returns the frame's elapsed time adjusted to the moment row y was read; with no readout it
// returns the frame's elapsed time unchanged.
double FrameReview::row_time_at_position(int position, double y) {
  CameraRows camera;
  camera.readout_ms = readout_ms();
  const double elapsed = static_cast<double>(elapsed_at(position));
  if (camera.readout_ms <= 0.0) return elapsed;
  // If the recording stores no readout rows, the camera rows keep their defaults.
  if (const auto rows = recording_.Runo_Goal_readout_rows()) {
    camera.top = rows->first;
    camera.camera_rows = rows->second;
  }
  const SliderPicture shown = picture_at_position(position, m_Field_display);
  return seen_at_ms(elapsed, y, picture_size().height(), m_Field_display, shown.second_field, camera);
}

void FrameReview::Goto_Time(std::int32_t mill) {
  try {
    if (!recording_.File_open()) return;
    // Scans from the first position and stops at the first elapsed time at or after mill. For
    // example, with times 0, 40 and 80, mill 50 lands on the position of 80. If no time reaches
    // mill, the last position is used. Each step reads one record.
    int target = slider_->maximum();
    for (int p = slider_->minimum(); p <= slider_->maximum(); ++p) {
      if (elapsed_at(p) >= mill) {
        target = p;
        break;
      }
    }
    const QSignalBlocker block(slider_);
    slider_->setValue(target);
    Slider_play_Scroll();
  } catch (const std::exception& e) {
    report_failure(kForm_Runora, "Goto_Time", e);
  }
}

void FrameReview::GoTo_Box_number(std::int16_t box) {
  try {
    // Only boxes 1 to 8 are looked up; frame 0 means the box has no frame, and the call only
    // beeps.
    const std::int16_t frame = box >= 1 && box <= 8 ? recording_.Runo_heat_frame(box) : 0;
    if (frame == 0 || !recording_.File_open()) {
      prompter().beep();
      return;
    }
    const QSignalBlocker block(slider_);
    slider_->setValue(frame);
    Slider_play_Scroll();
  } catch (const std::exception& e) {
    report_failure(kForm_Runora, "GoTo_Box", e);
  }
}

void FrameReview::Goto_Split(std::int32_t split_mill) {
  // 0 and 999999 only beep and do not move the review.
  if (split_mill == 0 || split_mill == 999999) {
    prompter().beep();
    return;
  }
  Goto_Time(split_mill);
}

// ---- displacement, keys -----------------------------------------------------------------------

bool FrameReview::displace_ticked() const { return displace_ != nullptr && displace_->isChecked(); }

void FrameReview::item_displace_goalline_Click() {
  // The action's own tick has already been inverted by the trigger.
  if (!displace_ticked()) {
    m_Goal_offset = 0;
    Slider_play_Scroll();
  }
}

void FrameReview::Handle_Goal_Offset(int key_code) {
  if (!recording_.File_open() || !displace_ticked()) return;
  Trace_Items("*Handle_Goal_Offset, keycode = ", key_code);
  // Each key press moves the displaced line by one display pixel.
  if (key_code == kKeyLeft || key_code == kKeypad4) --m_Goal_offset;
  if (key_code == kKeyRight || key_code == kKeypad6) ++m_Goal_offset;
  Slider_play_Scroll();
}

void FrameReview::Slider_play_KeyDown(int key_code, Qt::KeyboardModifiers mods) {
  Trace_Items("*Slider_play_KeyDown , KeyCode = ", key_code);
  if (!displace_ticked()) return;
  // Keypad 4 and 6 work alone, but the arrow keys only with Alt; plain arrows are not taken here.
  if (key_code == kKeypad4 || key_code == kKeypad6) Handle_Goal_Offset(key_code);
  else if (mods.testFlag(Qt::AltModifier) && (key_code == kKeyLeft || key_code == kKeyRight)) Handle_Goal_Offset(key_code);
}

// ---- size -------------------------------------------------------------------------------------

void FrameReview::item_crop_size_Click(int index) {
  if (index < 0 || index > 2) return;
  // When the host refuses the change, the ticks are reset so that only the item matching the crop
  // in use stays checked.
  if (host_.crop_change_allowed && !host_.crop_change_allowed()) {
    // The tick goes back to the crop in use.
    for (std::size_t i = 0; i < crop_items_.size(); ++i) {
      std::int16_t w = 0;
      std::int16_t h = 0;
      if (crop_items_[i] != nullptr && crop_of_caption(QString::fromLatin1(kCropCaptions[i]), w, h))
        crop_items_[i]->setChecked(w == m_Crop_X && h == m_Crop_Y);
    }
    return;
  }
  QAction* item = crop_items_[static_cast<std::size_t>(index)];
  if (item != nullptr) item->setChecked(true);
  std::int16_t w = 0;
  std::int16_t h = 0;
  if (!crop_of_caption(QString::fromLatin1(kCropCaptions[index]), w, h)) return;
  m_Crop_X = w;
  m_Crop_Y = h;
  // The crop is the camera's: an open recording keeps its own size on the screen.
  if (recording_.File_open()) crop_display_pending_ = true;
  else Set_Cropping(w, h);
  // The setting is stored and the host told even when the display change waits for the recording
  // to close.
  write_setting("Settings", "lastcrop", kCropCaptions[index]);
  if (host_.crop_changed) host_.crop_changed(w, h);
}

void FrameReview::Set_Cropping(std::int16_t width, std::int16_t height) {
  // The same 4 pixels of margin as at construction.
  size_picture(width + 4, height + 4);
  m_Picture_base_width = width + 4;
  apply_stretch();
  if (host_.arrange_form) host_.arrange_form();
}

void FrameReview::item_extension_Click(int index) {
  if (index < 0 || index > 2) return;
  QAction* item = extension_items_[static_cast<std::size_t>(index)];
  if (item != nullptr) item->setChecked(true);
  const QString caption = QString::fromLatin1(kExtensionCaptions[index]);
  // For example "1/1,5" gives "1,5", then "1.5", then 1.5. The stretch is capped at 2.0, so "1/2"
  // gives 2.0.
  QString number = caption.mid(caption.indexOf(QLatin1Char('/')) + 1);
  number.replace(QLatin1Char(','), QLatin1Char('.'));
  m_Current_X_stretch = std::min(2.0, number.toDouble());
  apply_stretch();
  if (host_.arrange_form) host_.arrange_form();
  Slider_play_Scroll();
}

// Builds a plain-text report of the program, the screen, the crop and the picture box sizes.
std::string FrameReview::picture_size_report() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QSize screen_size = screen != nullptr ? screen->size() : QSize();
  const QWidget* window = panel_->window();
  const QString exe = QString::fromStdString(globals().executable_path);
  const QString exe_date = QFileInfo(exe).lastModified().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
  std::string r;
  r += "G_compiled = True Version: " + globals().version_text + " Exe_Filedate: " + exe_date.toStdString() +
       " Now: " + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toStdString() + "\n";
  r += "Screen_X,Screen_Y: " + std::to_string(screen_size.width()) + "," + std::to_string(screen_size.height()) + "\n";
  r += "Crop size: " + std::to_string(m_Crop_X) + "," + std::to_string(m_Crop_Y) + "\n";
  r += "Screen height: " + std::to_string(screen_size.height()) + "\n";
  r += "Form ScaleHeight: " + std::to_string(window->height()) + "\n";
  // Twips at 15 per pixel, as the display sizes are known elsewhere.
  r += "Picture_out Width,height: " + std::to_string(picture_->width() * 15) + "," + std::to_string(picture_->height() * 15) +
       " ScaleWidth,Height :" + std::to_string(picture_->width()) + "," + std::to_string(picture_->height()) + "\n";
  return r;
}

// Shows the report in the shared debug window, which is created on first use.
void FrameReview::item_pic_size_Click() { show_debug_text(panel_->window(), picture_size_report()); }

}  // namespace runora
