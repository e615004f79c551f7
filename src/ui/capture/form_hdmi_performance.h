#pragma once
// Form_HDMI_performance: whether the camera delivers its frames steadily. A graph scrolls one pixel
// per frame with a bar as high as the milliseconds since the previous frame; counters compare the
// frames received with those a 25 f/s source would have sent; texts describe source and machine.
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include "capture/hdmi_performance_counters.h"

class QLabel;
class QPrinter;

namespace runora {

class DibPictureBox;

class Form_HDMI_performance : public QWidget {
  Q_OBJECT
 public:
  using PrinterFactory = std::function<std::unique_ptr<QPrinter>()>;

  // `make_printer` gives the printer "Print Form" prints on (the system's default when empty).
  explicit Form_HDMI_performance(QWidget* parent = nullptr, PrinterFactory make_printer = {});
  ~Form_HDMI_performance() override;

  void Reset_Counters();
  // One frame: counted, its spacing plotted, the three counters shown.
  void HDMI_event(std::int32_t last_capture_mill, std::int32_t last_capture_delta);
  void Plot_Delta(std::int32_t delta_mill);
  void Draw_lines();
  void Plot_Lines();
  void Show_Properties(const std::string& text);
  void HDMI_Dimensions(const std::string& text);
  void Fill_min_max_fps(const std::string& text);
  // Where the frames' time stamps come from, and what capture lost on the way; the labels change
  // only when the texts do.
  void Show_capture_health(const std::string& stamp_source_text, const std::string& losses_text);

  void Copy_form_to_Clipboard();
  void Print_Form();

  const HdmiPerformanceCounters& counters() const { return m_counters; }
  int label_width() const { return m_label_width; }

 signals:
  // The window was closed in any way; the menu's check mark goes with it.
  void closed();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class ScaleLabels;

  void activate_texts();
  void show_counters(std::int32_t now_mill);

  PrinterFactory m_make_printer;
  HdmiPerformanceCounters m_counters;
  int m_label_width = 0;
  int m_label_height = 0;
  bool m_graph_started = false;

  DibPictureBox* Picture_Delta_Scroll = nullptr;
  DibPictureBox* Picture_delta_scroll_lines = nullptr;
  ScaleLabels* Picture_Scale = nullptr;
  QLabel* Label_Frames_received = nullptr;
  QLabel* Label_frames_Calculated = nullptr;
  QLabel* Label_frames_lost = nullptr;
  QLabel* Label_prop = nullptr;
  QLabel* Label_HDMI_dimensions = nullptr;
  QLabel* Label_min_max_fps = nullptr;
  QLabel* Label_stamp_source = nullptr;
  QLabel* Label_capture_losses = nullptr;
  QLabel* Label_Windows_version = nullptr;
  QLabel* Lbl_PC_info = nullptr;
};

}  // namespace runora
