/*
 * Drives the main window's box buttons. A box click, or an accepted automatic reading, becomes an
 * entry in the open recording's header; the header is written to the file, and then the ranked
 * result is shown again and the buttons are repainted. The constructor wires the results window's
 * callbacks back into this board and the review. It creates the AutoReadingRunner, whose changed
 * signal refreshes the results window. It builds the panel before connecting the menu. The toggles
 * (+1/100, No Time, Dead heat, Mark nose) are state held here until the next box click uses it.
 * The goal/split line view lives in FrameReview and is only mirrored here in captions and
 * visibility.
 */
#include "main_window/results/result_board.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "autoread/accept_reading.h"
#include "main_window/results/auto_reading_runner.h"
#include "main_window/review/frame_review.h"
#include "main_window/review/nose_marks.h"
#include "event/form_runo_results.h"
#include "infra/error_handler.h"
#include "infra/error_locations.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "recording/video_file_handler.h"
#include "timing/frame_elapsed.h"
#include "timing/ranked_result.h"

namespace runora {

namespace {

// Paints a toggle that is armed for the next box click.
const QString kArmedStyle = QStringLiteral("background-color: rgb(255, 255, 0);");
// Paints a box button whose box already has a time in the current line view (see Set_Buttons).
const QString kTimeSetStyle = QStringLiteral("background-color: rgb(192, 255, 255);");

}  // namespace

ResultBoard::ResultBoard(cls_VideoFile_handler& recording, FrameReview& review, const MainMenu& menu,
                         ResultBoardHost host, QWidget* main_window)
    : QObject(main_window), recording_(recording), review_(review), host_(std::move(host)) {
  setObjectName(QStringLiteral("ResultBoard"));
  // Every callback the results window can make is routed back into this board or into the review;
  // optional host callbacks are checked before use.
  ResultsWindowHost results_host;
  results_host.recording = &recording_;
  // Besides redisplaying, tells the main window that event, heat or dog texts may have changed, so
  // the labels showing the heat follow edits made in the results window.
  results_host.redisplay = [this] {
    Handle_results();
    emit recording_texts_changed();
  };
  results_host.clear_all_results = [this] { Clear_all_Results(); };
  results_host.goto_box = [this](std::int16_t box) { review_.GoTo_Box_number(box); };
  results_host.goto_split = [this](std::int32_t split) { review_.Goto_Split(split); };
  results_host.set_print_dog_name = [this](const std::string& name) {
    if (host_.set_print_dog_name) host_.set_print_dog_name(name);
  };
  results_host.focus_slider = [this] { review_.focus_slider(); };
  results_host.read_automatically = [this] { read_automatically(); };
  results_host.accept_auto = [this](std::int16_t box) { accept_auto_reading(box); };
  results_host.accept_auto_all = [this] { accept_auto_reading_all(); };
  results_ = new Form_Runo_Results(std::move(results_host), main_window);
  auto_ = new AutoReadingRunner(this);
  // Each change the runner reports (progress, a finished reading, another recording shown) is
  // pushed into the results window's automatic-reading area.
  connect(auto_, &AutoReadingRunner::changed, this, [this] { show_auto_reading(); });
  // The panel must exist before connect_menu, because the fallback No Time menu is created as a
  // child of frame_.
  build_panel(main_window);
  connect_menu(menu);
}

ResultBoard::~ResultBoard() = default;

void ResultBoard::build_panel(QWidget* parent) {
  frame_ = new QGroupBox(QStringLiteral("Set Goal times"), parent);
  frame_->setObjectName(QStringLiteral("Frame_settimes"));
  auto* grid = new QGridLayout(frame_);
  // Button i has a 0-based object name but stands for box i + 1, and Command_BOX_set_time_Click
  // maps the index back the same way.
  for (int i = 0; i < 6; ++i) {
    auto* b = new QPushButton(QString::number(i + 1), frame_);
    b->setObjectName(QStringLiteral("Command_BOX_set_time_%1").arg(i));
    b->setMinimumSize(48, 40);
    QFont f = b->font();
    f.setPointSize(16);
    f.setBold(true);
    b->setFont(f);
    connect(b, &QPushButton::clicked, this, [this, i] { Command_BOX_set_time_Click(i); });
    grid->addWidget(b, 0, i);
    box_buttons_[static_cast<std::size_t>(i)] = b;
  }
  // Each toggle spans two columns of row 1, so the three toggles fill columns 0 to 5, under the
  // six box buttons.
  auto toggle = [&](const char* name, const char* caption, int column) {
    auto* b = new QPushButton(QString::fromLatin1(caption), frame_);
    b->setObjectName(QString::fromLatin1(name));
    grid->addWidget(b, 1, column, 1, 2);
    return b;
  };
  add_hundredth_ = toggle("Cmd_add_hundredth", "+ 1/100", 0);
  notime_ = toggle("Cmd_Notime", "No Time", 2);
  dead_heat_ = toggle("Cmd_DeadHeat", "Dead heat", 4);
  split_ = new QPushButton(QStringLiteral("Split"), frame_);
  split_->setObjectName(QStringLiteral("Cmd_Split"));
  // Split sits in column 6 and spans rows 0 and 1, beside both the box row and the toggle row.
  grid->addWidget(split_, 0, 6, 2, 1);
  connect(add_hundredth_, &QPushButton::clicked, this, [this] { Cmd_add_hundredth_Click(); });
  connect(notime_, &QPushButton::clicked, this, [this] { Cmd_Notime_Click(); });
  connect(dead_heat_, &QPushButton::clicked, this, [this] { Cmd_DeadHeat_Click(); });
  connect(split_, &QPushButton::clicked, this, [this] { Cmd_Split_Click(); });
  // The two-click reading: the nose on the picture before the line and at or past it, then the box.
  mark_nose_ = new QPushButton(QStringLiteral("Mark nose"), frame_);
  mark_nose_->setObjectName(QStringLiteral("Cmd_mark_nose"));
  mark_nose_->setToolTip(QStringLiteral("Time a dog between two pictures: click its nose on the picture before the line "
                                        "and on the picture at or past it, then its box"));
  grid->addWidget(mark_nose_, 2, 0, 1, 2);
  nose_prompt_ = new QLabel(frame_);
  nose_prompt_->setObjectName(QStringLiteral("Label_nose_marks"));
  nose_prompt_->setWordWrap(true);
  grid->addWidget(nose_prompt_, 2, 2, 1, 5);
  nose_marks_ = new NoseMarks(review_, this);
  connect(mark_nose_, &QPushButton::clicked, this, [this] { Cmd_mark_nose_Click(); });
  connect(nose_marks_, &NoseMarks::changed, this, [this] { nose_prompt_->setText(nose_marks_->prompt()); });
  // A right click on No Time pops up notime_menu_. That pointer is set later in connect_menu, but
  // it is only read when the menu is requested.
  notime_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(notime_, &QPushButton::customContextMenuRequested, this,
          [this](const QPoint& at) { notime_menu_->popup(notime_->mapToGlobal(at)); });
  // The panel starts hidden.
  frame_->hide();
}

void ResultBoard::connect_menu(const MainMenu& menu) {
  // If the menu has no such action, nothing is enabled or connected.
  if (QAction* show = menu.action(QStringLiteral("item_show_result"))) {
    show->setEnabled(true);
    connect(show, &QAction::triggered, this, [this] { show_results_window(); });
  }
  notime_menu_ = menu.menu(QStringLiteral("Menu_notime"));
  // If the main menu has no Menu_notime, a private pop-up menu owned by the panel is used, so the
  // right-click handler always has a menu.
  if (notime_menu_ == nullptr) notime_menu_ = new QMenu(frame_);
  // Each item only sets the kind and the No Time caption; arming No Time stays a separate click on
  // the button.
  auto add = [&](const char* name, const char* caption, NoTimeKind kind) {
    QAction* a = notime_menu_->addAction(QString::fromLatin1(caption));
    a->setObjectName(QString::fromLatin1(name));
    connect(a, &QAction::triggered, this, [this, kind] { choose_no_time_kind(kind); });
  };
  add("item_disqualified", "Disqualified", NoTimeKind::Disqualified);
  add("item_DNF", "Did Not Finish", NoTimeKind::DidNotFinish);
  add("item_NoRank", "No Rank", NoTimeKind::NoRank);
}

void ResultBoard::show_results_window() {
  results_->show();
  // If the window was minimized, it is restored so the raise that follows brings it into view.
  if (results_->isMinimized()) results_->showNormal();
  results_->raise();
}

void ResultBoard::clear_display() {
  results_->Clear_Results_Display();
  nose_marks_->clear();
}

// Every toggle change also hands the focus back to the picture.
void ResultBoard::paint_toggle(QPushButton* button, bool armed) {
  button->setStyleSheet(armed ? kArmedStyle : QString());
  review_.focus_picture();
}

// Returns true when the action must be refused. With no open recording it only beeps; with a
// read-only file it shows a message. Returns false when the header may be changed.
bool ResultBoard::refuse_read_only() {
  if (!recording_.File_open()) {
    // No recording to store the time in.
    prompter().beep();
    return true;
  }
  if (!recording_.Read_only()) return false;
  prompter().message("File is read only!");
  return true;
}

void ResultBoard::Command_BOX_set_time_Click(int index) {
  try {
    // An index outside 0..5 returns before any state or toggle is touched.
    if (index < 0 || index > 5) return;
    if (refuse_read_only()) return;
    bool stored = false;
    if (nose_marks_->armed()) {
      // Two marks of the nose: the crossing between the two pictures, stored with the later one.
      const InterpolatedCrossing reading = nose_marks_->crossing();
      // Without a computable crossing, the problem text is shown, and the marks and toggles are
      // left as they are so the operator can try again.
      if (!reading.time_ms) {
        prompter().message(reading.problem, "Runora nose marks");
        return;
      }
      // The +1/100 toggle is applied to the interpolated time just as it is to a frame time.
      const std::int32_t t = box_click_time(reading.stored_ms(), m_Add_hundredth);
      // The interpolated time is stored against the later marked picture's slider position, not
      // against the frame on screen.
      stored = Set_Interpolated_Time(recording_.Header(), static_cast<std::int16_t>(index + 1), t, split_mode(),
                                     static_cast<std::int16_t>(nose_marks_->later_position()), timeGetTime(), arming_,
                                     nose_marks_->row_times());
      nose_marks_->clear();
    } else {
      // Without armed nose marks, the time is the elapsed time of the frame the review currently
      // shows.
      const std::int32_t t = box_click_time(review_.heat_elapsed(), m_Add_hundredth);
      stored = Set_Time(recording_.Header(), static_cast<std::int16_t>(index + 1), t, split_mode(),
                        static_cast<std::int16_t>(review_.slider_position()), timeGetTime(), arming_);
    }
    // The time is in the file before it is shown.
    if (stored) recording_.Write_XML_Header();
    review_.focus_picture();
    // +1/100 is always disarmed after a click. No Time and Dead heat are repainted from arming_ as
    // it stands after the store, rather than being forced off.
    m_Add_hundredth = false;
    paint_toggle(add_hundredth_, false);
    paint_toggle(notime_, arming_.no_time);
    paint_toggle(dead_heat_, arming_.dead_heat);
    // The result is redrawn only after the header has been written.
    Handle_results();
    review_.focus_slider();
  } catch (const std::exception& e) {
    report_failure(kForm_Runora, "Command_BOX_set_time_Click", e);
  }
}

void ResultBoard::Cmd_mark_nose_Click() {
  // Each click flips the two-click mode, and the button is painted to match the new state.
  nose_marks_->arm(!nose_marks_->armed());
  paint_toggle(mark_nose_, nose_marks_->armed());
}

void ResultBoard::Cmd_add_hundredth_Click() {
  m_Add_hundredth = !m_Add_hundredth;
  paint_toggle(add_hundredth_, m_Add_hundredth);
}

void ResultBoard::Cmd_Notime_Click() {
  arming_.no_time = !arming_.no_time;
  paint_toggle(notime_, arming_.no_time);
}

void ResultBoard::Cmd_DeadHeat_Click() {
  arming_.dead_heat = !arming_.dead_heat;
  paint_toggle(dead_heat_, arming_.dead_heat);
}

// Choosing a kind changes the caption only; the armed state of No Time is unchanged.
void ResultBoard::choose_no_time_kind(NoTimeKind kind) {
  arming_.no_time_kind = kind;
  notime_->setText(QString::fromLatin1(no_time_caption(kind)));
}

bool ResultBoard::split_mode() const { return review_.line_view() == LineView::Split; }

void ResultBoard::show_line_view() {
  const LineView view = review_.line_view();
  split_->setText(QString::fromLatin1(line_name(other_line(view))));  // the button names the other mode
  frame_->setTitle(view == LineView::Split ? QStringLiteral("Set Split times") : QStringLiteral("Set Goal times"));
  // Dead heat and no time belong to the finish only.
  dead_heat_->setVisible(view == LineView::Goal);
  notime_->setVisible(view == LineView::Goal);
}

void ResultBoard::Display_Goal_times() {
  review_.set_line_view(LineView::Goal);
  show_line_view();
}

void ResultBoard::Display_Split_times() {
  review_.set_line_view(LineView::Split);
  show_line_view();
}

// The order matters: marks from the previous recording are dropped, then the runner learns which
// recording is shown, which stops another recording's reading or starts one for a fresh heat; only
// then are the goal view and the buttons set.
void ResultBoard::enter_goal_mode() {
  nose_marks_->clear();  // marks belong to the recording they were made on
  auto_->recording_shown(recording_);
  Display_Goal_times();
  Set_Buttons();
}

void ResultBoard::Cmd_Split_Click() {
  try {
    // A click arriving too soon after the last accepted one is dropped.
    if (!split_click_.accept(timeGetTime())) return;
    // Without a recording there is no mode to change; opening one starts in goal mode anyway.
    if (!recording_.File_open()) {
      prompter().beep();
      return;
    }
    // Flips to whichever line the current view is not.
    if (other_line(review_.line_view()) == LineView::Goal) Display_Goal_times();
    else Display_Split_times();
    // The frame is redrawn with the new line first, because writing the line label afterwards
    // draws on top of that picture; a later redraw would erase the label.
    review_.Slider_play_Scroll();
    review_.write_line_label(QString::fromLatin1(line_name(review_.line_view())));
    Set_Buttons();
    review_.focus_slider();
  } catch (const std::exception& e) {
    report_failure(kForm_Runora, "Cmd_Split_Click", e);
  }
}

void ResultBoard::Handle_results() {
  Display_Result_Array();
  Set_Buttons();
}

void ResultBoard::Display_Result_Array() {
  // With no recording open, the results window keeps whatever it shows.
  if (!recording_.File_open()) return;
  // Without a compensations callback, default compensations are used for the ranking and the box
  // delay.
  const Compensations c = host_.compensations ? host_.compensations() : Compensations{};
  ResultsHeading heading;
  heading.event = recording_.Runo_event();
  heading.heat_id = recording_.Runo_Heat_ID();
  heading.heat_name = recording_.Runo_Heat_Name();
  heading.started = recording_.Runo_start_DateTime();
  heading.box_delay = c.box_delay;
  results_->show_rows(heading, ranked_result_rows(recording_.Header(), c));
  // The host hears about it only after the rows are shown.
  if (host_.result_shown) host_.result_shown();
}

void ResultBoard::show_auto_reading() {
  const AutoReadingRunner::View view = auto_->view();
  results_->show_auto_reading(AutoReadingShown{view.reading, view.status, view.running});
}

void ResultBoard::read_automatically() {
  try {
    if (!recording_.File_open()) {
      prompter().beep();
      return;
    }
    auto_->read(recording_);
  } catch (const std::exception& e) {
    report_failure(kForm_Runora, "read_automatically", e);
  }
}

void ResultBoard::accept_auto_reading(std::int16_t box) {
  // Only boxes 1 to 6 have readings.
  if (box < 1 || box > 6) return;
  // A box that already holds a goal time stored by the operator is refused with a message and is
  // not overwritten.
  if (recording_.File_open() && goal_time_stored(recording_.Header(), box)) {
    prompter().message("Box " + std::to_string(box) +
                           " has the operator's time; the automatic reading does not replace it.",
                       "Runora automatic reading");
    return;
  }
  accept_auto_boxes(box, box);
}

void ResultBoard::accept_auto_reading_all() { accept_auto_boxes(1, 6); }

// The range is inclusive: (box, box) takes one box, and (1, 6) takes all six.
void ResultBoard::accept_auto_boxes(std::int16_t first, std::int16_t last) {
  try {
    if (refuse_read_only()) return;
    const AutoReadingRunner::View view = auto_->view();
    // With no finished reading for the shown recording, the action only beeps.
    if (view.reading == nullptr) {
      prompter().beep();
      return;
    }
    bool stored = false;
    for (std::int16_t box = first; box <= last; ++box) {
      // Box numbers are 1-based and the reading's array is 0-based, so box 3 reads boxes[2].
      const BoxReading& b = view.reading->boxes[static_cast<std::size_t>(box - 1)];
      // The accept call comes before "|| stored", so every box in the range is tried even after an
      // earlier box was stored.
      stored = accept_box_reading(recording_.Header(), b, timeGetTime(), view.reading->row_times) == AcceptOutcome::stored ||
               stored;
    }
    // The times are in the file before they are shown, as a click's are.
    if (stored) recording_.Write_XML_Header();
    Handle_results();
    review_.focus_slider();
  } catch (const std::exception& e) {
    report_failure(kForm_Runora, "accept_auto_reading", e);
  }
}

// A button is lit when its box's time in the current line view is greater than zero. With no
// recording open, every button is cleared.
void ResultBoard::Set_Buttons() {
  try {
    for (std::size_t i = 0; i < box_buttons_.size(); ++i) {
      bool set = false;
      if (recording_.File_open()) {
        const auto box = static_cast<std::int16_t>(i + 1);
        set = recording_.Runo_Heat_time(box, split_mode()) > 0;
      }
      box_buttons_[i]->setStyleSheet(set ? kTimeSetStyle : QString());
    }
  } catch (const std::exception& e) {
    report_failure(kForm_Runora, "Set_Buttons", e);
  }
}

void ResultBoard::Clear_all_Results() {
  try {
    if (refuse_read_only()) return;
    // The header is written only when clearing reports a change, but the result and buttons are
    // refreshed either way.
    if (runora::Clear_all_Results(recording_.Header())) recording_.Write_XML_Header();
    Handle_results();
    review_.focus_slider();
  } catch (const std::exception& e) {
    report_failure(kForm_Runora, "Clear_all_Results", e);
  }
}

}  // namespace runora
