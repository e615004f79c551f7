/*
 * CaptureDisplays ties the main menu's capture commands to their windows and feeds those windows
 * from the capture channel. The constructor builds the source selection, performance and timer
 * windows hidden, as children of the main window. It then gives the channel its frame-rate limit
 * question and connects the menu items, so each item calls the matching *_Click handler. While the
 * program runs, the owner calls Update_Running_Fps, Clear_Running_arm and frame_received. Once
 * program_ending has set m_ending, those updates stop. Each handler catches std::exception and
 * passes it to report_failure, so a failure never reaches the menu's signal.
 */
#include "capture/capture_displays.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPalette>

#include <ctime>
#include <exception>

#include "main_window/main_menu.h"
#include "capture/capture_hdmi.h"
#include "capture/class_jpg_bench.h"
#include "capture/form_hdmi_performance.h"
#include "capture/form_select_video.h"
#include "capture/form_timer.h"
#include "capture/hdmi_performance_texts.h"
#include "capture/picture_box_target.h"
#include "capture/running_fps_display.h"
#include "infra/date_text.h"
#include "infra/error_handler.h"
#include "infra/error_locations.h"
#include "infra/program_globals.h"
#include "infra/trace.h"
#include "platform/prompter.h"

namespace runora {
namespace {

// Looks the action up by its object name. When the menu has no such action, nothing is connected
// and nullptr comes back. Otherwise the action is enabled and connected with `receiver` as the
// context object, so Qt drops the connection when the receiver is destroyed.
QAction* connect_item(const MainMenu& menu, const char* name, QObject* receiver, std::function<void()> handler) {
  QAction* action = menu.action(QString::fromUtf8(name));
  if (action == nullptr) return nullptr;
  action->setEnabled(true);
  QObject::connect(action, &QAction::triggered, receiver, [handler = std::move(handler)] { handler(); });
  return action;
}

// Raising and activating as well as showing brings a window to the front even when it is already
// visible behind others.
void show_on_top(QWidget* window) {
  window->show();
  window->raise();
  window->activateWindow();
}

}  // namespace

// The windows are created before any menu item is connected. Every handler uses them, and the
// limit query reads m_select_video.
CaptureDisplays::CaptureDisplays(const MainMenu& menu, cls_Capture_HDMI& channel, MainWindowParts parts,
                                 ComponentFactory make_component)
    : QObject(parts.window), m_channel(channel), m_parts(std::move(parts)), m_bench(std::make_unique<Class_JPG_Bench>()) {
  // Loaded hidden at once: the channel asks its frame-rate box at the first camera start.
  m_select_video = new Form_select_Video(std::move(make_component), m_parts.window);
  m_performance = new Form_HDMI_performance(m_parts.window);
  m_timer = new Form_timer(m_parts.heat_clock_text, m_parts.window);
  // The lambda reads m_select_video, which must exist before the channel can ask; hence it is
  // installed after the window is built.
  m_channel.set_limit_fps_query([this] { return limit_fps_checked(); });

  connect_item(menu, "item_Select_Video_Source", this, [this] { item_Select_Video_Source_Click(); });
  // Only this action is kept, because its check mark must follow the performance window's open or
  // closed state.
  m_item_HDMI_performance = connect_item(menu, "item_HDMI_performance", this, [this] { item_HDMI_performance_Click(); });
  if (m_item_HDMI_performance != nullptr) m_item_HDMI_performance->setCheckable(true);
  connect_item(menu, "item_JPEG_Benchmark", this, [this] { item_JPEG_Benchmark_Click(); });
  connect_item(menu, "item_timer", this, [this] { item_timer_Click(); });
  // Collects item_crop_size_0, item_crop_size_1 and so on up to the first missing name. For
  // example, with _0, _1 and _3 present, only two crop items are taken.
  for (int i = 0;; ++i) {
    QAction* crop = menu.action(QStringLiteral("item_crop_size_") + QString::number(i));
    if (crop == nullptr) break;
    m_crop_items.push_back(crop);
  }
  // Closing the window by any path, its button or this class, emits closed and clears the menu's
  // check mark.
  connect(m_performance, &Form_HDMI_performance::closed, this, [this] {
    if (m_item_HDMI_performance != nullptr) m_item_HDMI_performance->setChecked(false);
  });
}

CaptureDisplays::~CaptureDisplays() = default;

bool CaptureDisplays::limit_fps_checked() const { return m_select_video->limit_fps_checked(); }

// Nothing is written once the program is ending or when the main window has no rate label.
void CaptureDisplays::Update_Running_Fps() {
  if (m_ending || m_parts.Label_running_fps == nullptr) return;
  try {
    show_running_fps(*m_parts.Label_running_fps, m_channel.Running_Fps(), expected_fps());
  } catch (const std::exception& e) {
    report_failure(kForm_Runora, "Update_Running_Fps", e);
  }
}

void CaptureDisplays::Clear_Running_arm() {
  try {
    if (m_parts.Picture_arm != nullptr) {
      m_parts.Picture_arm->Cls();
      m_parts.Picture_arm->Refresh();
    }
    if (m_parts.Label_running_fps != nullptr) m_parts.Label_running_fps->clear();
  } catch (const std::exception& e) {
    report_failure(kForm_Runora, "Clear_Running_arm", e);
  }
}

// Example: a 30 f/s format gives 25 with the limit box checked and 30 without it. A 20 f/s format
// gives 20 either way. No format in use, or a rate of 0, gives 25.
double CaptureDisplays::expected_fps() const {
  const std::optional<VideoFormat> format = m_channel.component().format_in_use();
  const double camera_fps = format ? format->fps() : 0.0;
  if (camera_fps <= 0.0) return 25.0;
  // The limit holds a faster camera to 25 f/s; a camera chosen without it runs at its own rate.
  return limit_fps_checked() && camera_fps > 25.0 ? 25.0 : camera_fps;
}

// A hidden performance window counts nothing, so its counters cover only the frames that arrive
// while it is shown.
void CaptureDisplays::frame_received() {
  if (m_ending || !m_performance->isVisible()) return;
  m_performance->HDMI_event(m_channel.last_Capture_mill(), m_channel.last_Capture_delta());
  m_performance->Show_capture_health(m_channel.stamp_rule().source_text(),
                                     capture_losses_text(m_channel.component().counters()));
}

void CaptureDisplays::program_ending() {
  // Set first, so updates that arrive while the windows are closing are already ignored.
  m_ending = true;
  m_performance->close();
  m_timer->hide();
  m_select_video->hide();
}

// Only std::exception is swallowed here; any other exception type still propagates.
void CaptureDisplays::Fill_MinMax() {
  // The limits are a nicety: a source that gives none leaves the label as it is.
  try {
    // An empty optional means the source gave no limits, and the label keeps its text.
    if (const auto text = min_max_fps_text(m_channel.MaxInterval(), m_channel.MinInterval())) {
      m_performance->Fill_min_max_fps(*text);
    }
  } catch (const std::exception&) {
  }
}

void CaptureDisplays::item_Select_Video_Source_Click() {
  try {
    show_on_top(m_select_video);
  } catch (const std::exception& e) {
    report_failure(kForm_Runora, "item_Select_Video_Source_Click", e);
  }
}

// Works as a toggle. Because the action is checkable, Qt has already flipped its check mark by the
// time this runs, so each path below sets the mark to match the window.
void CaptureDisplays::item_HDMI_performance_Click() {
  try {
    const bool open = m_performance->isVisible();
    // With no HDMI rate, the window is neither opened nor closed, and the check mark goes back to
    // the window's present state.
    if (m_channel.HDMI_10_mill() <= 0) {
      prompter().message("No active HDMI source!");
      if (m_item_HDMI_performance != nullptr) m_item_HDMI_performance->setChecked(open);
      return;
    }
    if (open) {
      // close() emits closed, which clears the check mark.
      m_performance->close();
      return;
    }
    if (m_item_HDMI_performance != nullptr) m_item_HDMI_performance->setChecked(true);
    m_performance->Show_Properties(m_channel.Current_FriendlyName() + " / " + m_channel.Current_PropertyString());
    // The counters restart here, so "Calculated" and "Lost" measure from this opening.
    m_performance->Reset_Counters();
    // show() runs showEvent, which draws the reference lines and fills the title and machine texts
    // before the dimensions and limits are filled in.
    m_performance->show();
    m_performance->HDMI_Dimensions(hdmi_dimensions_text(m_channel.HDMI_Sample_Dimensions(), m_channel.HDMI_10_mill()));
    Fill_MinMax();
    show_on_top(m_performance);
  } catch (const std::exception& e) {
    report_failure(kForm_Runora, "item_HDMI_performance_Click", e);
  }
}

void CaptureDisplays::item_JPEG_Benchmark_Click() {
  try {
    Trace_Text("*JPEG Benchmark, begin");
    std::vector<std::string> captions;
    // The benchmark gets the crop captions in menu order, as collected in the constructor.
    for (const QAction* crop : m_crop_items) captions.push_back(crop->text().toStdString());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The inner catch exists only to restore the wait cursor before rethrowing, so the cursor is
    // reset on both the success and the failure path.
    try {
      m_last_bench_report =
          JPEG_bench_to_mess(*m_bench, captions, globals(), default_date_time_text(std::time(nullptr)));
    } catch (...) {
      QApplication::restoreOverrideCursor();
      throw;
    }
    QApplication::restoreOverrideCursor();
  } catch (const std::exception& e) {
    report_failure(kForm_Runora, "item_JPEG_Benchmark_Click", e);
  }
  // After a failure the report of the last benchmark that completed is shown.
  prompter().message(m_last_bench_report, "JPEG Benchmark");
}

// Toggles the timer window between hidden and shown on top.
void CaptureDisplays::item_timer_Click() {
  try {
    if (m_timer->isVisible()) {
      m_timer->hide();
    } else {
      show_on_top(m_timer);
    }
  } catch (const std::exception& e) {
    report_failure(kForm_Runora, "item_timer_Click", e);
  }
}

}  // namespace runora
