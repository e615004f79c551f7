#pragma once
// CaptureDisplays: the capture windows the main window offers — source selection, capture
// performance, the timer with its clock arm, the JPEG benchmark — and the running frame-rate label.
//
// For the main window: construct one after the menu and the capture channel exist, and keep it for
// the whole run:
//   displays_ = std::make_unique<CaptureDisplays>(menu, *obj_Capture_HDMI,
//       CaptureDisplays::MainWindowParts{this, Label_running_fps, &picture_arm_target,
//                                        [this] { return Label_heat_time->text(); }});
// The constructor enables and connects item_Select_Video_Source, item_HDMI_performance (made
// checkable), item_JPEG_Benchmark and item_timer, takes the crop sizes for the benchmark from
// item_crop_size_0.. in menu order, loads Form_select_Video hidden and gives the channel its
// "Limit capture to 25 fps" question (set_limit_fps_query), so Set_Source_from_Saved can be called
// at the first camera start. Then call Update_Running_Fps() on each Timer_2 tick while the camera
// runs, Clear_Running_arm() when the camera stops, frame_received() once per HDMIreceived (it feeds
// the performance window while that is visible), and program_ending() at shutdown. The windows
// are top-level children of the main window and go with it. Source selection uses a component of its
// own, made by `make_component` (the machine's sources when empty), never the channel's.
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "capture/capture_component.h"

class QAction;
class QLabel;
class QWidget;

namespace runora {

struct MainMenu;
class cls_Capture_HDMI;
class PictureBoxTarget;
class Form_select_Video;
class Form_HDMI_performance;
class Form_timer;
class Class_JPG_Bench;

class CaptureDisplays : public QObject {
  Q_OBJECT
 public:
  using ComponentFactory = std::function<std::unique_ptr<CaptureComponent>()>;

  // What the displays use of the main window.
  struct MainWindowParts {
    QWidget* window = nullptr;                // parent of the displays' windows
    QLabel* Label_running_fps = nullptr;      // the running frame-rate label
    PictureBoxTarget* Picture_arm = nullptr;  // the running arm's box (cleared when the camera stops)
    std::function<QString()> heat_clock_text; // Label_heat_time's text, copied by the timer window
  };

  CaptureDisplays(const MainMenu& menu, cls_Capture_HDMI& channel, MainWindowParts parts,
                  ComponentFactory make_component = {});
  ~CaptureDisplays() override;

  // Timer_2 tick: the channel's running rate into the label (blue, red above 27 f/s).
  void Update_Running_Fps();
  // Camera stopped: the arm's box cleared, the rate label emptied.
  void Clear_Running_arm();
  // One frame received by the channel: the performance window's counters and graph.
  void frame_received();
  // The program is ending: no more updates; the windows are closed.
  void program_ending();

  // "Limit capture to 25 fps" in the source selection window.
  bool limit_fps_checked() const;
  // The rate the running camera should deliver: 25 f/s under the "Limit capture to 25 fps" box,
  // else the rate of the format in use.
  double expected_fps() const;
  // Fill_MinMax: the source's frame-rate limits into the performance window (failures ignored).
  void Fill_MinMax();
  // The text of the last benchmark that completed; empty before the first.
  const std::string& last_benchmark_report() const { return m_last_bench_report; }

  Form_select_Video& select_video() { return *m_select_video; }
  Form_HDMI_performance& performance() { return *m_performance; }
  Form_timer& timer_window() { return *m_timer; }

  // The menu commands, also callable directly.
  void item_Select_Video_Source_Click();
  void item_HDMI_performance_Click();
  void item_JPEG_Benchmark_Click();
  void item_timer_Click();

 private:
  QAction* m_item_HDMI_performance = nullptr;
  std::vector<QAction*> m_crop_items;
  cls_Capture_HDMI& m_channel;
  MainWindowParts m_parts;
  bool m_ending = false;
  std::string m_last_bench_report;
  std::unique_ptr<Class_JPG_Bench> m_bench;
  Form_select_Video* m_select_video = nullptr;
  Form_HDMI_performance* m_performance = nullptr;
  Form_timer* m_timer = nullptr;
};

}  // namespace runora
