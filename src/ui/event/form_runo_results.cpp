/*
 * Shows the ranked result of one heat in six rows: rank, box picture, dog, time with its reading
 * mark, split, lengths behind, automatic reading and an Accept button. show_rows takes a heading
 * and ranked rows from outside and keeps the rows in rows_, which the click handlers index to find
 * a row's box, dog and split. show_auto_reading keeps an automatic reading that fill_auto_column
 * matches to the rows by box number, enabling Accept only where the recording can store a time and
 * has none. Renaming the event, heat or a dog prompts, refuses a closed, read-only or non-Latin-1
 * case, then sets and writes the recording's header. Printing hides the automatic parts and prints
 * the window's picture; the window position is kept in twips.
 */
#include "event/form_runo_results.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <ctime>

#include "event/paint_box.h"
#include "infra/date_text.h"
#include "infra/error_handler.h"
#include "platform/menu_actions.h"
#include "infra/error_locations.h"
#include "infra/form_pos.h"
#include "infra/program_globals.h"
#include "infra/screen_twips.h"
#include "platform/prompter.h"
#include "print/print_job.h"
#include "print/print_texts.h"
#include "recording/latin1_text.h"
#include "recording/video_file_handler.h"
#include "timing/display_mill_time.h"
#include "timing/margin_lengths.h"
#include "timing/reading_mark.h"
#include "autoread/accept_reading.h"

namespace runora {

namespace {

// Stored positions are in twips at 15 per pixel: x = 100 px is stored as 1500.
constexpr int kTwips = 15;
// The automatic reading in a colour of its own: provisional, not the operator's result.
const QString kAutoStyle = QStringLiteral("color: rgb(128, 0, 128);");

QString q(const std::string& s) { return QString::fromStdString(s); }

// Steps the label's font down by 2 from `start` until the text takes less than 90 % of its width.
void fit_heading(QLabel* label, int start) {
  QFont font = label->font();
  int size = start;
  for (; size > 7; size -= 2) {
    font.setPointSize(size);
    if (QFontMetrics(font).horizontalAdvance(label->text()) < 0.9 * label->width()) break;
  }
  // std::max only matters for a start below 1, which would otherwise give a point size of zero or
  // less.
  font.setPointSize(std::max(size, 1));
  label->setFont(font);
}

// The name's font: from 14 down, the largest size at which it fits inside the label.
void fit_name(QLabel* label) {
  // Both width and height must fit; sizes 14, 12 and 10 are measured, and when none fits the name
  // gets 8 unmeasured.
  QFont font(QStringLiteral("Arial"));
  int size = 14;
  for (; size > 8; size -= 2) {
    font.setPointSize(size);
    const QFontMetrics m(font);
    if (m.horizontalAdvance(label->text()) < label->width() && m.height() < label->height()) break;
  }
  font.setPointSize(size);
  label->setFont(font);
}

// A red ring 14 px across on a transparent 18 × 18 picture; build makes it once and every row's
// dead-heat label shares it.
QPixmap dead_heat_circle() {
  QPixmap pixmap(18, 18);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::red, 2));
  painter.drawEllipse(2, 2, 14, 14);
  return pixmap;
}

// A recording holds Latin-1 only: a name with other characters is refused with those characters
// named, rather than stored as "?" while the window still shows what was typed.
bool refuse_unstorable_name(const std::string& name) {
  // An empty message means every character can be stored, so the name goes through.
  const std::string message = latin1_refusal_message(name);
  if (message.empty()) return false;
  prompter().message(message, "Runora results", MessageKind::Exclamation);
  return true;
}

}  // namespace

Form_Runo_Results::Form_Runo_Results(ResultsWindowHost host, QWidget* owner)
    : QWidget(owner, Qt::Window), host_(std::move(host)) {
  setObjectName(QStringLiteral("Form_Runo_Results"));
  setWindowTitle(QStringLiteral("Runora HDMI Results"));
  // The window starts blank, as it is with no recording open.
  build();
  Clear_Results_Display();
}

Form_Runo_Results::~Form_Runo_Results() = default;

void Form_Runo_Results::build() {
  auto* layout = new QVBoxLayout(this);
  menu_bar_ = new QMenuBar(this);
  layout->setMenuBar(menu_bar_);
  QMenu* form = menu_bar_->addMenu(QStringLiteral("Form"));
  form->setObjectName(QStringLiteral("menu_form"));
  // Each menu item is named, captioned and connected through the shared add_menu_action helper.
  auto add = [&](const char* name, const char* caption, auto&& slot) {
    return add_menu_action(form, this, name, caption, slot);
  };
  add("item_print", "Print", [this] { item_print_Click(); });
  add("item_hide", "Hide", [this] { hide(); });
  add("item_clear_results", "Clear all results", [this] { item_clear_results_Click(); });
  add("item_export_to_clipboard", "Export results to Clipboard", [this] { Export_to_Clipboard(); });
  // The automatic reading is run by the host; without that callback the item does nothing.
  add("item_auto_read", "Read automatically", [this] {
    if (host_.read_automatically) host_.read_automatically();
  });
  add("item_accept_auto_all", "Accept automatic reading", [this] {
    if (host_.accept_auto_all) host_.accept_auto_all();
  });

  auto* top = new QHBoxLayout();
  auto* frame_event = new QGroupBox(QStringLiteral("Event"), this);
  frame_event->setObjectName(QStringLiteral("Frame_event"));
  auto* event_layout = new QVBoxLayout(frame_event);
  event_name_ = new QLabel(frame_event);
  event_name_->setObjectName(QStringLiteral("Label_event_name"));
  event_name_->setMinimumWidth(260);
  event_layout->addWidget(event_name_);
  auto* frame_heat = new QGroupBox(QStringLiteral("Heat"), this);
  frame_heat->setObjectName(QStringLiteral("Frame_heat"));
  auto* heat_layout = new QGridLayout(frame_heat);
  heat_id_ = new QLabel(frame_heat);
  heat_id_->setObjectName(QStringLiteral("Label_Heat_ID"));
  heat_name_ = new QLabel(frame_heat);
  heat_name_->setObjectName(QStringLiteral("Label_Heat_name"));
  heat_name_->setFont(QFont(QStringLiteral("Arial"), 16));
  heat_name_->setMinimumWidth(200);
  heat_started_ = new QLabel(frame_heat);
  heat_started_->setObjectName(QStringLiteral("Label_heat_started"));
  heat_layout->addWidget(heat_id_, 0, 0);
  heat_layout->addWidget(heat_name_, 0, 1);
  heat_layout->addWidget(heat_started_, 1, 0, 1, 2);
  top->addWidget(frame_event);
  top->addWidget(frame_heat);
  layout->addLayout(top);

  box_delay_ = new QLabel(this);
  box_delay_->setObjectName(QStringLiteral("Label_box_delay"));
  box_delay_->hide();
  layout->addWidget(box_delay_);
  auto* runora = new QLabel(QStringLiteral("Runora dog race timing system"), this);
  runora->setObjectName(QStringLiteral("Label_Runora"));
  runora->setFont(QFont(QStringLiteral("Arial"), 12));
  layout->addWidget(runora);
  auto separator = [&] {
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    layout->addWidget(line);
  };

  // The heading's words stand in the grid of the rows, each over the column it names; one label
  // of blanks lines up with nothing in a proportional font.
  auto* grid = new QGridLayout();
  // Headed columns run from 1 to 7; column 0 holds the dead-heat circle and column 8 the Accept
  // buttons, neither of them headed.
  const struct {
    const char* name;
    const char* word;
    int column;
  } headings[] = {{"Label_header_rank", "Rank", 1},
                  {"Label_header_dog", "Dog", 2},
                  {"Label_header_name", "Name", 3},
                  {"Label_header_time", "Time", 4},
                  {"Label_header_split", "Split", 5},
                  {"Label_header_margin", "Behind", 6},  // lengths behind the dog in front
                  {"Label_header_auto", "Auto", 7}};      // the automatic provisional reading
  for (const auto& h : headings) {
    auto* word = new QLabel(QString::fromLatin1(h.word), this);
    word->setObjectName(QString::fromLatin1(h.name));
    grid->addWidget(word, 0, h.column);
  }
  auto* heading_line = new QFrame(this);
  heading_line->setFrameShape(QFrame::HLine);
  // A span of −1 columns stretches the rule to the grid's last column.
  grid->addWidget(heading_line, 1, 0, 1, -1);
  constexpr int kFirstRowLine = 2;  // grid lines 0 and 1: the heading and its rule
  const QPixmap circle = dead_heat_circle();
  for (int i = 0; i < 6; ++i) {
    Row& r = row_widgets_[static_cast<std::size_t>(i)];
    const QString n = QString::number(i + 1);
    auto label = [&](const QString& name) {
      auto* l = new QLabel(this);
      l->setObjectName(name + QLatin1Char('_') + n);
      // Every row label passes its mouse events through eventFilter, which turns presses and
      // releases into renaming and navigation.
      l->installEventFilter(this);
      return l;
    };
    r.rank = label(QStringLiteral("Label_rank"));
    r.rank->setFont(QFont(QStringLiteral("Arial"), 14, QFont::Bold));
    r.box = label(QStringLiteral("Picture_box"));
    r.box->setFixedSize(40, 32);
    r.name = label(QStringLiteral("Label_name"));
    r.name->setFixedSize(260, 30);
    r.time = label(QStringLiteral("Label_time"));
    r.time->setFont(QFont(QStringLiteral("Arial"), 14));
    r.reading = label(QStringLiteral("Label_reading"));
    r.reading->setFont(QFont(QStringLiteral("Arial"), 8));
    r.reading->setStyleSheet(QStringLiteral("color: #555555"));
    r.split = label(QStringLiteral("Label_Split"));
    r.margin = label(QStringLiteral("Label_margin"));
    r.margin->setFont(QFont(QStringLiteral("Arial"), 12));
    r.margin->setMinimumWidth(40);
    r.margin->setToolTip(QStringLiteral("Lengths behind the dog in front"));
    r.automatic = label(QStringLiteral("Label_auto"));
    r.automatic->setFont(QFont(QStringLiteral("Arial"), 12, QFont::Normal, true));
    r.automatic->setStyleSheet(kAutoStyle);
    r.automatic->setMinimumWidth(130);
    r.accept = new QPushButton(QStringLiteral("Accept"), this);
    r.accept->setObjectName(QStringLiteral("Cmd_accept_auto_") + n);
    r.accept->setToolTip(QStringLiteral("Take the automatic reading as this box's time"));
    r.accept->setEnabled(false);
    // Row i stands for rows_[i].box, the box in that place of the ranking, not box i + 1; a click
    // on a row without data does nothing.
    connect(r.accept, &QPushButton::clicked, this, [this, i] {
      const auto at = static_cast<std::size_t>(i);
      if (at < rows_.size() && host_.accept_auto) host_.accept_auto(rows_[at].box);
    });
    r.dead_circle = label(QStringLiteral("Shape_dead_circle"));
    r.dead_circle->setPixmap(circle);
    r.dead_circle->hide();
    const int line = kFirstRowLine + i;
    grid->addWidget(r.dead_circle, line, 0);
    grid->addWidget(r.rank, line, 1);
    grid->addWidget(r.box, line, 2);
    grid->addWidget(r.name, line, 3);
    // The reading's mark sits right after the time, in the time's column.
    auto* time_cell = new QHBoxLayout();
    time_cell->setSpacing(4);
    time_cell->addWidget(r.time);
    time_cell->addWidget(r.reading, 0, Qt::AlignBottom);
    time_cell->addStretch(1);
    grid->addLayout(time_cell, line, 4);
    grid->addWidget(r.split, line, 5);
    grid->addWidget(r.margin, line, 6);
    grid->addWidget(r.automatic, line, 7);
    grid->addWidget(r.accept, line, 8);
  }
  layout->addLayout(grid);
  auto* auto_row = new QHBoxLayout();
  auto_status_ = new QLabel(this);
  auto_status_->setObjectName(QStringLiteral("Label_auto_status"));
  auto_status_->setStyleSheet(kAutoStyle);
  read_auto_ = new QPushButton(QStringLiteral("Read automatically"), this);
  read_auto_->setObjectName(QStringLiteral("Cmd_auto_read"));
  read_auto_->setToolTip(QStringLiteral("Read every box's crossing from the pictures (a provisional result)"));
  connect(read_auto_, &QPushButton::clicked, this, [this] {
    if (host_.read_automatically) host_.read_automatically();
  });
  accept_all_ = new QPushButton(QStringLiteral("Accept all"), this);
  accept_all_->setObjectName(QStringLiteral("Cmd_accept_auto_all"));
  accept_all_->setToolTip(QStringLiteral("Take the automatic reading for every box without a time"));
  accept_all_->setEnabled(false);
  connect(accept_all_, &QPushButton::clicked, this, [this] {
    if (host_.accept_auto_all) host_.accept_auto_all();
  });
  auto_row->addWidget(auto_status_, 1);
  auto_row->addWidget(read_auto_);
  auto_row->addWidget(accept_all_);
  layout->addLayout(auto_row);
  separator();
  printed_ = new QLabel(this);
  printed_->setObjectName(QStringLiteral("Label_printed"));
  printed_->setFont(QFont(QStringLiteral("Times New Roman"), 9));
  layout->addWidget(printed_);
  event_name_->installEventFilter(this);
  heat_name_->installEventFilter(this);
  // The stored position is applied while building, before the window is first shown.
  restore_position();
}

void Form_Runo_Results::restore_position() {
  try {
    // The values are clamped to fit std::int16_t: 2500 px × 15 = 37500 would overflow, so it
    // becomes 32767.
    std::int16_t left = static_cast<std::int16_t>(std::min(32767, x() * kTwips));
    std::int16_t top = static_cast<std::int16_t>(std::min(32767, y() * kTwips));
    std::int16_t w = static_cast<std::int16_t>(std::min(32767, width() * kTwips));
    std::int16_t h = static_cast<std::int16_t>(std::min(32767, height() * kTwips));
    Get_Form_Pos("Form_Runo_Results", left, top, w, h, primary_screen_twips());
    // Only the left and top values are used after Get_Form_Pos; the window's size is not changed
    // here.
    move(left / kTwips, top / kTwips);
  } catch (const std::exception& e) {
    report_failure(kForm_Runo_Results, "Form_Load", e);
  }
}

void Form_Runo_Results::store_position() {
  try {
    // Width and height are clamped to std::int16_t as on loading.
    Store_Form_Pos("Form_Runo_Results", x() * kTwips, y() * kTwips,
                   static_cast<std::int16_t>(std::min(32767, width() * kTwips)),
                   static_cast<std::int16_t>(std::min(32767, height() * kTwips)));
  } catch (const std::exception& e) {
    report_failure(kForm_Runo_Results, "Form_Unload", e);
  }
}

void Form_Runo_Results::closeEvent(QCloseEvent* event) {
  // The position is stored on each close, before the default close handling.
  store_position();
  QWidget::closeEvent(event);
}

void Form_Runo_Results::show_rows(const ResultsHeading& heading, const std::vector<RankedResultRow>& rows) {
  try {
    // rows_ is replaced first: fill_auto_column below and every later click read it to find a
    // row's box, dog and split.
    rows_ = rows;
    event_name_->setText(q(heading.event));
    fit_heading(event_name_, 18);
    heat_id_->setText(q(heading.heat_id));
    heat_name_->setText(q(heading.heat_name));
    heat_name_->setToolTip(q(heading.heat_name));
    fit_heading(heat_name_, 16);
    heat_started_->setText(QStringLiteral("Started at: ") + q(heading.started));
    // One margin text per ranked row, read with the same index i as rows.
    const std::vector<std::string> margins = margins_behind(rows);
    for (std::size_t i = 0; i < row_widgets_.size(); ++i) {
      Row& r = row_widgets_[i];
      // Only the first rows.size() rows are filled here.
      if (i >= rows.size()) continue;
      r.margin->setText(q(margins[i]));
      const RankedResultRow& row = rows[i];
      r.dead_circle->setVisible(row.dead_heat);
      r.rank->setText(q(row.rank_text));
      Paint_box(r.box, row.box);
      r.name->setText(q(row.dog));
      r.name->setToolTip(q(row.dog));
      fit_name(r.name);
      r.time->setText(q(row.time_text));
      // The reading kind is shown as a short mark after the time, with its explanation as tooltip
      // and accessible name.
      const ReadingMark mark = reading_mark(row.reading);
      r.reading->setText(q(mark.text));
      r.reading->setToolTip(q(mark.tip));
      r.reading->setAccessibleName(q(mark.tip));
      r.split->setText(q(row.split_text));
    }
    // Stored before fill_auto_column, since the automatic times are shown with the box delay
    // added.
    box_delay_ms_ = heading.box_delay;
    fill_auto_column();
    // The delay label is shown only when box_delay_label_text gives a text, otherwise hidden.
    if (const auto delay = box_delay_label_text(heading.box_delay)) {
      box_delay_->setText(q(*delay));
      box_delay_->show();
    } else {
      box_delay_->hide();
    }
  } catch (const std::exception& e) {
    report_failure(kForm_Runora, "Display_Result_Array", e);
  }
}

void Form_Runo_Results::Clear_Results_Display() {
  // With no recording open nothing of the last heat may stay: "00,00" in every row, its start
  // time, box delay and box order would read like a heat of six real zero times.
  rows_.clear();
  event_name_->clear();
  heat_id_->clear();
  heat_name_->clear();
  heat_name_->setToolTip({});
  heat_started_->clear();
  box_delay_->clear();
  box_delay_->hide();
  for (Row& r : row_widgets_) {
    r.name->clear();
    r.name->setToolTip({});
    r.rank->clear();
    Paint_box(r.box, 0);
    r.time->clear();
    r.reading->clear();
    r.reading->setToolTip({});
    r.split->clear();
    r.margin->clear();
    r.dead_circle->hide();
  }
  // Dropping the reading makes fill_auto_column clear every automatic cell and disable every
  // Accept button.
  auto_reading_.reset();
  auto_status_->clear();
  fill_auto_column();
}

void Form_Runo_Results::show_auto_reading(const AutoReadingShown& shown) {
  // The reading is copied into the window; a null pointer means there is no reading any more.
  if (shown.reading != nullptr) auto_reading_ = *shown.reading;
  else auto_reading_.reset();
  auto_status_->setText(q(shown.status));
  // A new reading can be started only when none is running and a recording is open.
  read_auto_->setEnabled(!shown.running && host_.recording != nullptr && host_.recording->File_open());
  fill_auto_column();
}

QString Form_Runo_Results::auto_text(int row) const {
  if (row < 1 || row > 6) return {};
  return row_widgets_[static_cast<std::size_t>(row - 1)].automatic->text();
}

void Form_Runo_Results::fill_auto_column() {
  // Accepting stores a time, so it needs an open recording that is not read-only.
  const bool can_store = host_.recording != nullptr && host_.recording->File_open() && !host_.recording->Read_only();
  bool any_to_accept = false;
  for (std::size_t i = 0; i < row_widgets_.size(); ++i) {
    Row& r = row_widgets_[i];
    // Every row is first cleared and disabled, so a row without data or a reading stays blank.
    r.automatic->clear();
    r.automatic->setToolTip({});
    r.accept->setEnabled(false);
    if (!auto_reading_ || i >= rows_.size()) continue;
    const std::int16_t box = rows_[i].box;
    if (box < 1 || box > 6) continue;
    // The reading is found by the row's box number, not its place: row 1 holding box 4 shows
    // boxes[3].
    const BoxReading& b = auto_reading_->boxes[static_cast<std::size_t>(box - 1)];
    if (!b.read()) {
      r.automatic->setText(QStringLiteral("not read"));
      r.automatic->setToolTip(q(b.problem));
      r.automatic->setAccessibleName(QStringLiteral("Automatic reading of box %1: ").arg(box) + q(b.problem));
      continue;
    }
    // Shown as the time column shows a time (box delay included), with how sure the reading is.
    const std::string time = Display_Mill_Time(time_with_box_delay(b.stored_ms(), box_delay_ms_), true);
    r.automatic->setText(q(time + "  " + confidence_text(b.confidence)));
    QString tip = QStringLiteral("Read from the pictures: %1 ms, confidence %2, picture %3")
                      .arg(b.stored_ms())
                      .arg(q(confidence_text(b.confidence)))
                      .arg(b.position);
    // A box with a goal time already stored gets no Accept; the difference is shown only when the
    // row's time is also a timed result, e.g. operator 30120 ms and reading 30080 ms give "differs
    // by 40 ms".
    const bool timed = host_.recording->File_open() && goal_time_stored(host_.recording->Header(), box);
    if (timed && result_kind(rows_[i].time) == ResultKind::Timed) {
      tip += QStringLiteral("\nThe operator's time differs by %1 ms").arg(rows_[i].time - b.stored_ms());
    }
    r.automatic->setToolTip(tip);
    r.automatic->setAccessibleName(QStringLiteral("Automatic reading of box %1: ").arg(box) + r.automatic->text());
    r.accept->setEnabled(can_store && !timed);
    any_to_accept = any_to_accept || (can_store && !timed);
  }
  // Accept all is enabled when at least one row's Accept is.
  accept_all_->setEnabled(any_to_accept);
}

std::string Form_Runo_Results::Export_to_Clipboard() {
  try {
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    // The first line is "Heat" followed directly by the heat ID, and lines end in CR LF.
    QString text = QStringLiteral("Heat") + heat_id_->text() + QStringLiteral("\r\n");
    for (const Row& r : row_widgets_) {
      // Rows with no dog name, such as those after clearing, are left out.
      if (r.name->text().isEmpty()) continue;
      text += r.rank->text() + QLatin1Char('\t') + r.name->text() + QLatin1Char('\t') + r.time->text();
      // A split is added only when it holds a value other than "00,00".
      if (!r.split->text().isEmpty() && r.split->text() != QLatin1String("00,00"))
        text += QLatin1Char('\t') + r.split->text();
      // The margin in lengths comes last, so the fields before it stay where readers expect them.
      if (!r.margin->text().isEmpty()) text += QLatin1Char('\t') + r.margin->text();
      text += QStringLiteral("\r\n");
    }
    clipboard->setText(text);
    // What the clipboard gives back is shown and returned, so the message shows the text actually
    // stored.
    const std::string back = clipboard->text().toStdString();
    prompter().message(back, "Runora results export");
    if (host_.focus_slider) host_.focus_slider();
    return back;
  } catch (const std::exception& e) {
    report_failure(kForm_Runo_Results, "Export_to_Clipboard", e);
    return {};
  }
}

void Form_Runo_Results::item_clear_results_Click() {
  try {
    // All results are cleared only on Ok and when the host supplies the callback; the slider gets
    // focus back either way.
    if (prompter().ask_ok_cancel("Clearing all results, are you sure?", "Runora clearing results") == Answer::Ok &&
        host_.clear_all_results)
      host_.clear_all_results();
    if (host_.focus_slider) host_.focus_slider();
  } catch (const std::exception& e) {
    report_failure(kForm_Runo_Results, "item_clear_results_Click", e);
  }
}

void Form_Runo_Results::item_print_Click() {
  try {
    PrintJob job(this);
    // When the print rule refuses, nothing is printed and the printed line is never set.
    if (job.rule()) {
      // The printed-by line is set before printing so that it appears on the paper, and cleared
      // again once the picture is taken.
      printed_->setText(q(printed_by_text(globals().program_title, globals().version_text,
                                          default_date_time_text(std::time(nullptr)))));
      job.show_progress(kPrintingResultsOn);
      job.percent(30);
      job.wait(300);
      Doprintform(job);
      job.percent(70);
      job.wait(300);
      printed_->clear();
      job.percent(100);
      job.wait(300);
    }
  } catch (const std::exception& e) {
    // Cleared on failure too, so the printed-by line does not stay on screen.
    printed_->clear();
    report_failure(kForm_Runo_Results, "item_print_Click", e);
  }
  if (host_.focus_slider) host_.focus_slider();
}

bool Form_Runo_Results::Doprintform(PrintJob& job) {
  // A printed result is the operator's: the provisional reading stays off the paper.
  std::vector<QWidget*> automatic{auto_status_, read_auto_, accept_all_,
                                  findChild<QLabel*>(QStringLiteral("Label_header_auto"))};
  for (Row& r : row_widgets_) {
    automatic.push_back(r.automatic);
    automatic.push_back(r.accept);
  }
  std::vector<QWidget*> hidden;
  for (QWidget* w : automatic) {
    // Only widgets visible now are hidden and later shown again, so one already hidden stays
    // hidden after printing.
    if (w != nullptr && w->isVisible()) {
      w->hide();
      hidden.push_back(w);
    }
  }
  const bool printed = job.print_window_image(this, 800, 1200);
  for (QWidget* w : hidden) w->show();
  return printed;
}

QString Form_Runo_Results::printed_text() const { return printed_->text(); }

bool Form_Runo_Results::refuse_read_only() {
  // Without an open recording there is nothing to rename: the header would go nowhere.
  if (host_.recording == nullptr || !host_.recording->File_open()) {
    prompter().beep();
    return true;
  }
  if (!host_.recording->Read_only()) return false;
  prompter().message("File is Read Only!\nThis file can't be changed", "Runora results", MessageKind::Exclamation);
  return true;
}

void Form_Runo_Results::rename_event() {
  try {
    if (refuse_read_only()) return;
    const auto answer = prompter().input("Change Event name", "Runora results", event_name_->text().toStdString());
    // Cancelling or an empty answer leaves the name as it is.
    if (!answer || answer->empty()) return;
    if (refuse_unstorable_name(*answer)) return;
    // The recording's header in memory is changed, the host shows the result again, then the
    // header is written to the file.
    host_.recording->Runo_event(*answer);
    if (host_.redisplay) host_.redisplay();
    host_.recording->Write_XML_Header();
  } catch (const std::exception& e) {
    report_failure(kForm_Runo_Results, "Label_event_name_MouseDown", e);
  }
}

void Form_Runo_Results::rename_heat() {
  try {
    if (refuse_read_only()) return;
    const auto answer = prompter().input("Change heat name", "Runora results", heat_name_->text().toStdString());
    if (!answer || answer->empty()) return;
    if (refuse_unstorable_name(*answer)) return;
    host_.recording->Runo_Heat_Name(*answer);
    if (host_.redisplay) host_.redisplay();
    host_.recording->Write_XML_Header();
  } catch (const std::exception& e) {
    report_failure(kForm_Runo_Results, "Label_Heat_name_MouseDown", e);
  }
}

void Form_Runo_Results::rename_dog(int row) {
  try {
    if (row < 1 || row > 6) return;
    if (refuse_read_only()) return;
    const auto i = static_cast<std::size_t>(row - 1);
    if (i >= rows_.size()) return;
    const auto answer =
        prompter().input("Change dog name", "Runora results", row_widgets_[i].name->text().toStdString());
    if (!answer || answer->empty()) return;
    if (refuse_unstorable_name(*answer)) return;
    // The dog is renamed in the box shown in that row, found through rows_ rather than the row's
    // place.
    host_.recording->Runo_Dog_name(rows_[i].box, *answer);
    host_.recording->Write_XML_Header();
    if (host_.redisplay) host_.redisplay();
  } catch (const std::exception& e) {
    report_failure(kForm_Runo_Results, "Label_name_MouseDown", e);
  }
}

void Form_Runo_Results::rank_clicked(int row) {
  // Row 0 makes i wrap to the largest size_t, and both checks refuse it before rows_ is indexed.
  const auto i = static_cast<std::size_t>(row - 1);
  if (row < 1 || i >= rows_.size()) return;
  // A rank click also hands the host that row's dog name for printing before going to its box.
  if (host_.set_print_dog_name) host_.set_print_dog_name(rows_[i].dog);
  if (host_.goto_box) host_.goto_box(rows_[i].box);
}

void Form_Runo_Results::name_released(int row) {
  const auto i = static_cast<std::size_t>(row - 1);
  if (row < 1 || i >= rows_.size()) return;
  if (host_.goto_box) host_.goto_box(rows_[i].box);
}

void Form_Runo_Results::box_clicked(int row) {
  const auto i = static_cast<std::size_t>(row - 1);
  if (row < 1 || i >= rows_.size()) return;
  if (host_.goto_box) host_.goto_box(rows_[i].box);
}

void Form_Runo_Results::split_clicked(int row) {
  const auto i = static_cast<std::size_t>(row - 1);
  if (row < 1 || i >= rows_.size()) return;
  if (host_.goto_split) host_.goto_split(rows_[i].split);
}

bool Form_Runo_Results::eventFilter(QObject* watched, QEvent* event) {
  const bool press = event->type() == QEvent::MouseButtonPress;
  const bool release = event->type() == QEvent::MouseButtonRelease;
  if (!press && !release) return QWidget::eventFilter(watched, event);
  const auto* mouse = static_cast<QMouseEvent*>(event);
  const Qt::MouseButton button = mouse->button();
  // The event and heat names open their prompt on a press of any button but the left one; a dog
  // name needs the right button.
  if (watched == event_name_ && press && button != Qt::LeftButton) rename_event();
  else if (watched == heat_name_ && press && button != Qt::LeftButton) rename_heat();
  for (int i = 0; i < 6; ++i) {
    const Row& r = row_widgets_[static_cast<std::size_t>(i)];
    // A right press on a dog name renames it, a left release on it goes to its box; rank, box and
    // split go to their place on any press.
    if (watched == r.name && press && button == Qt::RightButton) rename_dog(i + 1);
    else if (watched == r.name && release && button == Qt::LeftButton) name_released(i + 1);
    else if (watched == r.rank && press) rank_clicked(i + 1);
    else if (watched == r.box && press) box_clicked(i + 1);
    else if (watched == r.split && press) split_clicked(i + 1);
  }
  // The arrow keys keep stepping through frames after any click here.
  if (host_.focus_slider) host_.focus_slider();
  // Returning false lets each label still receive its mouse event.
  return false;
}

}  // namespace runora
