/*
 * Form_HDMI_performance builds a window that shows how steadily the capture channel delivers
 * frames. Its graph uses two DibPictureBoxes of fixed size. A hidden layer holds the reference
 * lines, and at the first show it is copied into the visible graph, which then takes one plotted
 * bar per frame. ScaleLabels sits over the visible graph's left edge. Below the graph are three
 * counters kept by HdmiPerformanceCounters, rows of source and machine texts, and buttons to copy,
 * print or hide the window. HDMI_event runs once per frame; showEvent refreshes the reference
 * layer and texts, and closeEvent emits closed.
 */
#include "capture/form_hdmi_performance.h"

#include <QCloseEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

#include <ctime>
#include <exception>

#include "capture/dib_picture_box.h"
#include "capture/frame_spacing_graph.h"
#include "capture/hdmi_performance_texts.h"
#include "capture/window_picture_clipboard.h"
#include "infra/date_text.h"
#include "infra/error_handler.h"
#include "infra/error_locations.h"
#include "infra/program_globals.h"
#include "platform/clock.h"
#include "platform/prompter.h"

namespace runora {
namespace {

// Size of both graph boxes; the scale labels' vertical positions count their line values in pixels
// from the bottom of this height.
constexpr int kGraphWidth = 400;
constexpr int kGraphHeight = 160;

// Used both to paint the scale labels and to measure m_label_width, so the measured width matches
// the painted text.
QFont scale_font() { return QFont(QStringLiteral("Times"), 10); }

// CR LF in the machine texts is a line break in a label.
QString label_text(const std::string& text) {
  // For example, "a\r\nb" becomes "a\nb", two lines in the label.
  return QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QLabel* text_label(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromUtf8(name));
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

QPushButton* button(QWidget* parent, const char* name, const char* caption) {
  auto* b = new QPushButton(QString::fromUtf8(caption), parent);
  b->setObjectName(QString::fromUtf8(name));
  return b;
}

}  // namespace

// The scale labels "40" and "80", cyan, beside the reference lines, over the graph's left edge.
class Form_HDMI_performance::ScaleLabels : public QWidget {
 public:
  // Clicks pass through to the graph beneath, and no background is drawn, so only the two numbers
  // cover the graph.
  explicit ScaleLabels(QWidget* graph) : QWidget(graph) {
    setObjectName(QStringLiteral("Picture_Scale"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setFont(scale_font());
    painter.setPen(QColor(0, 255, 255));
    const QFontMetrics metrics(painter.font());
    // Each reference line value is painted as its own number.
    for (const int mill : {FrameSpacingGraph::kLowerLine_mill, FrameSpacingGraph::kUpperLine_mill}) {
      const QString text = QString::number(mill);
      // Centred vertically on its line.
      const int baseline = height() - mill + (metrics.ascent() - metrics.descent()) / 2;
      painter.drawText(0, baseline, text);
    }
  }
};

// Builds a window that stays on top and is laid out top to bottom: menu bar, graph, counters
// group, text rows, buttons. It ends by resetting the counters.
Form_HDMI_performance::Form_HDMI_performance(QWidget* parent, PrinterFactory make_printer)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), m_make_printer(std::move(make_printer)) {
  setObjectName(QStringLiteral("Form_HDMI_performance"));
  // The window is closed through its menu command or "Hide  Form", never its title bar.
  setWindowFlag(Qt::WindowCloseButtonHint, false);
  auto* layout = new QVBoxLayout(this);
  // The window takes the size its texts need whenever they change.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  auto* bar = new QMenuBar(this);
  layout->setMenuBar(bar);
  QMenu* form_menu = bar->addMenu(QStringLiteral("Form"));
  form_menu->setObjectName(QStringLiteral("menu_Form"));
  QAction* copy_item = form_menu->addAction(QStringLiteral("Copy to Clipboard"));
  copy_item->setObjectName(QStringLiteral("item_Copy_to_Clipboard"));
  QAction* print_item = form_menu->addAction(QStringLiteral("Print Form"));
  print_item->setObjectName(QStringLiteral("item_Print_Form"));
  connect(copy_item, &QAction::triggered, this, [this] { Copy_form_to_Clipboard(); });
  connect(print_item, &QAction::triggered, this, [this] { Print_Form(); });

  Picture_Delta_Scroll = new DibPictureBox(this);
  Picture_Delta_Scroll->setObjectName(QStringLiteral("Picture_Delta_Scroll"));
  Picture_Delta_Scroll->setFixedSize(kGraphWidth, kGraphHeight);
  layout->addWidget(Picture_Delta_Scroll);
  // Same size as the visible graph, so the first DIB_PaintPicture copies the whole layer 1:1.
  Picture_delta_scroll_lines = new DibPictureBox(this);
  Picture_delta_scroll_lines->setObjectName(QStringLiteral("Picture_delta_scroll_lines"));
  Picture_delta_scroll_lines->setFixedSize(kGraphWidth, kGraphHeight);
  Picture_delta_scroll_lines->hide();  // the layer the graph starts from
  // A child of the visible graph, so it is painted over the graph and moves with it.
  Picture_Scale = new ScaleLabels(Picture_Delta_Scroll);

  auto* frame = new QGroupBox(QStringLiteral("HDMI Performance"), this);
  frame->setObjectName(QStringLiteral("Frame_performance"));
  auto* counters = new QGridLayout(frame);
  // Each word of the heading "Received    Calculated   Lost" over its own counter's column.
  const char* const headings[][2] = {
      {"Label_header_received", "Received"}, {"Label_header_calculated", "Calculated"}, {"Label_header_lost", "Lost"}};
  for (int column = 0; column < 3; ++column) {
    auto* heading = new QLabel(QString::fromLatin1(headings[column][1]), frame);
    heading->setObjectName(QString::fromLatin1(headings[column][0]));
    counters->addWidget(heading, 0, column);
  }
  Label_Frames_received = text_label(frame, "Label_Frames_received");
  Label_frames_Calculated = text_label(frame, "Label_frames_Calculated");
  Label_frames_lost = text_label(frame, "Label_frames_lost");
  Label_frames_lost->setToolTip(QStringLiteral("Click to reset the counters"));
  // The event filter below turns a click on the lost counter into a counter reset.
  Label_frames_lost->installEventFilter(this);
  counters->addWidget(Label_Frames_received, 1, 0);
  counters->addWidget(Label_frames_Calculated, 1, 1);
  counters->addWidget(Label_frames_lost, 1, 2);
  layout->addWidget(frame);

  auto* texts = new QGridLayout;
  // Each row gives a caption, an object name and the member that receives the created label. The
  // two rows with empty captions show only their value text.
  const struct {
    const char* caption;
    const char* name;
    QLabel** label;
  } rows[] = {{"Video Source/Property", "Label_prop", &Label_prop},
              {"Actual sample dimensions, fps", "Label_HDMI_dimensions", &Label_HDMI_dimensions},
              {"", "Label_min_max_fps", &Label_min_max_fps},
              {"", "Label_stamp_source", &Label_stamp_source},
              {"Frames lost", "Label_capture_losses", &Label_capture_losses},
              {"Windows version", "Label_Windows_version", &Label_Windows_version},
              {"Pc info", "Lbl_PC_info", &Lbl_PC_info}};
  int r = 0;
  for (const auto& row : rows) {
    texts->addWidget(new QLabel(QString::fromUtf8(row.caption), this), r, 0);
    *row.label = text_label(this, row.name);
    texts->addWidget(*row.label, r, 1);
    ++r;
  }
  texts->setColumnStretch(1, 1);
  layout->addLayout(texts);

  auto* buttons = new QHBoxLayout;
  auto* copy = button(this, "Command_copy_form", "Copy form to Clipboard");
  auto* print = button(this, "Command_print_form", "Print Form");
  auto* hide_form = button(this, "Command_hide_form", "Hide  Form");
  buttons->addWidget(copy);
  buttons->addWidget(print);
  buttons->addWidget(hide_form);
  layout->addLayout(buttons);
  connect(copy, &QPushButton::clicked, this, [this] { Copy_form_to_Clipboard(); });
  connect(print, &QPushButton::clicked, this, [this] { Print_Form(); });
  connect(hide_form, &QPushButton::clicked, this, [this] { close(); });

  // m_label_width is the width of "40" in the scale font and is passed as a margin to every
  // FrameSpacingGraph call. The scale widget is 2 pixels wider than that and as tall as the graph.
  const QFontMetrics metrics(scale_font());
  m_label_width = metrics.horizontalAdvance(QStringLiteral("40"));
  m_label_height = metrics.height();
  Picture_Scale->setGeometry(0, 0, m_label_width + 2, kGraphHeight);
  // Starts the counters at construction, so the labels hold numbers before the first show.
  Reset_Counters();
}

Form_HDMI_performance::~Form_HDMI_performance() = default;

// Every show redraws the reference layer and the texts. Only the first show copies the layer into
// the visible graph, so later shows keep the bars already plotted.
void Form_HDMI_performance::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  try {
    Plot_Lines();
    if (!m_graph_started) {
      // The graph starts from the reference-line layer.
      Picture_Delta_Scroll->DIB_PaintPicture(Picture_delta_scroll_lines->surface());
      m_graph_started = true;
    }
    activate_texts();
  } catch (const std::exception& e) {
    report_failure(kForm_HDMI_performance, "Form_Activate", e);
  }
}

void Form_HDMI_performance::activate_texts() {
  const ProgramGlobals& g = globals();
  // The title is rebuilt on each show with the current date and time.
  setWindowTitle(QString::fromStdString(hdmi_performance_caption(g, default_date_time_text(std::time(nullptr)))));
  Label_Windows_version->setText(label_text(windows_version_text(g)));
  Lbl_PC_info->setText(label_text(pc_info_text(g)));
}

void Form_HDMI_performance::closeEvent(QCloseEvent* event) {
  // Emitted after the base handling, whichever way the window was closed.
  QWidget::closeEvent(event);
  emit closed();
}

bool Form_HDMI_performance::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Label_frames_lost && event->type() == QEvent::MouseButtonPress) {
    Reset_Counters();
    // Returning true consumes the press, so the label itself never sees it.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void Form_HDMI_performance::Reset_Counters() {
  // Shown with the start time as "now", so the calculated and lost counts reflect zero elapsed
  // time.
  m_counters.Reset_Counters(timeGetTime());
  show_counters(m_counters.start_mill());
}

void Form_HDMI_performance::show_counters(std::int32_t now_mill) {
  Label_Frames_received->setText(QString::number(m_counters.received()));
  Label_frames_Calculated->setText(QString::number(m_counters.calculated(now_mill)));
  Label_frames_lost->setText(QString::number(m_counters.lost(now_mill)));
}

void Form_HDMI_performance::HDMI_event(std::int32_t last_capture_mill, std::int32_t last_capture_delta) {
  try {
    (void)last_capture_mill;  // the counters compare with the time of their own handling
    m_counters.frame_received();
    Plot_Delta(last_capture_delta);
    show_counters(timeGetTime());
  } catch (const std::exception& e) {
    report_failure(kForm_HDMI_performance, "HDMI_event", e);
  }
}

void Form_HDMI_performance::Plot_Delta(std::int32_t delta_mill) {
  FrameSpacingGraph::Plot_Delta(Picture_Delta_Scroll->surface(), delta_mill, m_label_width);
  // Plotting writes straight into the visible graph's surface; update() only schedules the
  // repaint.
  Picture_Delta_Scroll->update();
}

void Form_HDMI_performance::Draw_lines() {
  // Draws the reference lines on the visible graph, not on the hidden layer.
  FrameSpacingGraph::Draw_lines(Picture_Delta_Scroll->surface(), m_label_width);
  Picture_Delta_Scroll->update();
}

void Form_HDMI_performance::Plot_Lines() {
  FrameSpacingGraph::Plot_Lines(Picture_delta_scroll_lines->surface(), m_label_width);
  Picture_delta_scroll_lines->update();
  // The scale labels are repainted with the layer, so numbers and lines are shown together.
  Picture_Scale->update();
}

void Form_HDMI_performance::Show_Properties(const std::string& text) {
  Label_prop->setText(QString::fromStdString(text));
}

void Form_HDMI_performance::HDMI_Dimensions(const std::string& text) {
  Label_HDMI_dimensions->setText(QString::fromStdString(text));
}

void Form_HDMI_performance::Fill_min_max_fps(const std::string& text) {
  Label_min_max_fps->setText(QString::fromStdString(text));
}

// Runs once per frame; a label is set only when its text has changed, so unchanged texts leave the
// labels untouched.
void Form_HDMI_performance::Show_capture_health(const std::string& stamp_source_text, const std::string& losses_text) {
  const QString stamps = QString::fromStdString(stamp_source_text);
  if (Label_stamp_source->text() != stamps) Label_stamp_source->setText(stamps);
  const QString losses = QString::fromStdString(losses_text);
  if (Label_capture_losses->text() != losses) Label_capture_losses->setText(losses);
}

void Form_HDMI_performance::Copy_form_to_Clipboard() {
  try {
    copy_window_picture_to_clipboard(this);
  } catch (const std::exception& e) {
    report_failure(kForm_HDMI_performance, "Command_copy_form_Click", e);
  }
}

void Form_HDMI_performance::Print_Form() {
  try {
    // The window's picture is taken before the printer is chosen. A factory given at construction
    // takes precedence; otherwise the system's default printer is used when any printer is listed.
    const QPixmap picture = window_picture(this);
    std::unique_ptr<QPrinter> printer;
    if (m_make_printer) {
      printer = m_make_printer();
    } else if (!QPrinterInfo::availablePrinterNames().isEmpty()) {
      printer = std::make_unique<QPrinter>(QPrinterInfo::defaultPrinter());
    }
    QPainter painter;
    // No printer, or a painter that cannot begin on it, shows the printer message and prints
    // nothing.
    if (!printer || !painter.begin(printer.get())) {
      prompter().message("Sorry can't print this time....\r\nWindows reports Printer error!");
      return;
    }
    // At the page origin, one window pixel per printer pixel at screen resolution.
    const double scale = static_cast<double>(printer->resolution()) / 96.0;
    painter.scale(scale, scale);
    painter.drawPixmap(0, 0, picture);
    painter.end();
  } catch (const std::exception& e) {
    report_failure(kForm_HDMI_performance, "Command_print_form_Click", e);
  }
}

}  // namespace runora
