/*
 * Builds the Track window over a TrackSimulator it does not own and keeps the two in step both
 * ways. The controls for seed, race length, camera picture, inputs and board connection write
 * straight into the track, and the window registers as the track's observer so that the track's
 * own changes come back into the checkboxes and lamp. A 100 ms timer calls refresh(), which
 * advances the track to the present millisecond clock and redraws the race state and, once the
 * heat is over, the true times. The m_Showing flag is raised while the window sets its own
 * checkboxes from observer calls, so their toggled handlers do not send the change back to the
 * track.
 */
#include "sim/track_window.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <QDate>

#include <ctime>
#include <exception>
#include <filesystem>
#include <limits>

#include "event/event_document.h"
#include "event/event_file.h"
#include "event/event_file_name.h"
#include "event/sample_race_card.h"
#include "infra/date_text.h"
#include "infra/error_handler.h"
#include "infra/error_locations.h"
#include "infra/failure.h"
#include "infra/program_globals.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "timing/display_mill_time.h"

namespace runora {
namespace {

// Only the four named inputs get a caption; any other index returns nullptr, and the caller then
// falls back to a numbered "Input" caption.
const char* input_caption(int index) {
  switch (index) {
    case TrackSimulator::kRemoteContact: return "0 Remote contact";
    case TrackSimulator::kArmingSwitch: return "1 Arming switch";
    case TrackSimulator::kStartSwitch: return "2 Start switch";
    case TrackSimulator::kCaptureContact: return "3 Capture contact";
    default: return nullptr;
  }
}

}  // namespace

TrackWindow::TrackWindow(TrackSimulator& track, QWidget* parent) : QWidget(parent), m_Track(track) {
  setObjectName("Form_track");
  setWindowTitle("Track");

  auto* race = new QGroupBox("Race", this);
  auto* race_form = new QFormLayout(race);
  m_Seed = new QSpinBox(race);
  m_Seed->setObjectName("Spin_seed");
  m_Seed->setRange(0, std::numeric_limits<int>::max());
  // The spin box holds an int, so a seed above the largest int is shown clamped to it; the seed is
  // not changed here because the valueChanged connection is only made further down.
  m_Seed->setValue(static_cast<int>(std::min<std::uint32_t>(track.seed(), std::numeric_limits<int>::max())));
  race_form->addRow("Seed", m_Seed);
  m_Race_length = new QSpinBox(race);
  m_Race_length->setObjectName("Spin_race_length");
  m_Race_length->setRange(RacePlan::kMinRaceLength_m, RacePlan::kMaxRaceLength_m);
  m_Race_length->setSuffix(" m");
  m_Race_length->setValue(track.race_length_m());
  race_form->addRow("Race length", m_Race_length);
  // The camera's picture: as a track camera shows it (noise, blur, light, lanes overlapping) or
  // the clean drawing.
  auto* real_picture = new QCheckBox("Track camera picture", race);
  real_picture->setObjectName("Check_track_camera_picture");
  // Checked for any realism other than the clean drawing; toggling replaces it with either
  // track_camera() or clean(), so a realism set any other way is lost once the box is toggled.
  real_picture->setChecked(!track.realism().is_clean());
  race_form->addRow(real_picture);
  connect(real_picture, &QCheckBox::toggled, this, [this](bool on) {
    try {
      // A refusal from the track is shown as a message; the checkbox keeps its new state all the
      // same.
      m_Track.set_realism(on ? SimRealism::track_camera() : SimRealism::clean());
    } catch (const std::exception& e) {
      prompter().message(e.what());
    }
  });
  m_Start_race = new QPushButton("Start race", race);
  m_Start_race->setObjectName("Command_start_race");
  race_form->addRow(m_Start_race);
  m_Race_state = new QLabel(race);
  m_Race_state->setObjectName("Label_race_state");
  race_form->addRow("State", m_Race_state);
  m_Make_race_card = new QPushButton("Make a race card", race);
  m_Make_race_card->setObjectName("Command_make_race_card");
  m_Make_race_card->setToolTip("Writes an event file of a few heats of named dogs and puts it in use");
  race_form->addRow(m_Make_race_card);

  auto* board = new QGroupBox("Board", this);
  auto* board_grid = new QGridLayout(board);
  // Inputs fill the grid four to a column, input i at row i % 4 and column i / 4, so input 5 sits
  // at row 1, column 1; row 4 holds the board checkbox and the lamp.
  for (int i = 0; i < TrackSimulator::kInputs; ++i) {
    const char* caption = input_caption(i);
    auto* box = new QCheckBox(caption ? QString(caption) : QString("%1 Input").arg(i), board);
    box->setObjectName(QString("Check_input_%1").arg(i));
    box->setChecked(track.input(i));
    board_grid->addWidget(box, i % 4, i / 4);
    connect(box, &QCheckBox::toggled, this, [this, i](bool closed) {
      // Set while input_changed checks the box to match the track, so the track's own change is
      // not written back to it.
      if (m_Showing) return;
      m_Track.set_input(i, closed);
    });
    m_Inputs[static_cast<std::size_t>(i)] = box;
  }
  m_Board_connected = new QCheckBox("Board plugged in", board);
  m_Board_connected->setObjectName("Check_board_connected");
  m_Board_connected->setChecked(track.board_connected());
  board_grid->addWidget(m_Board_connected, 4, 0);
  m_Lamp = new QLabel(board);
  m_Lamp->setObjectName("Label_lamp");
  m_Lamp->setAlignment(Qt::AlignCenter);
  m_Lamp->setMinimumWidth(90);
  board_grid->addWidget(m_Lamp, 4, 1);

  auto* truth = new QGroupBox("True times", this);
  auto* truth_layout = new QVBoxLayout(truth);
  m_True_times = new QLabel(truth);
  m_True_times->setObjectName("Label_true_times");
  m_True_times->setTextInteractionFlags(Qt::TextSelectableByMouse);
  truth_layout->addWidget(m_True_times);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(race);
  layout->addWidget(board);
  layout->addWidget(truth);

  // These signals are connected only after every control has its starting value, so the setValue
  // and setChecked calls above never reach the track.
  connect(m_Start_race, &QPushButton::clicked, this, [this] { start_race(); });
  connect(m_Make_race_card, &QPushButton::clicked, this, [this] { make_race_card(); });
  connect(m_Seed, &QSpinBox::valueChanged, this, [this](int seed) { apply_seed(seed); });
  connect(m_Race_length, &QSpinBox::valueChanged, this, [this](int metres) { apply_race_length(metres); });
  connect(m_Board_connected, &QCheckBox::toggled, this, [this](bool connected) {
    if (!m_Showing) m_Track.set_board_connected(connected);
  });

  // Single-shot: it fires once per start, opening the start switch that start_race closed.
  m_Release_start = new QTimer(this);
  m_Release_start->setSingleShot(true);
  connect(m_Release_start, &QTimer::timeout, this, [this] { release_start_switch(); });
  m_Refresh = new QTimer(this);
  connect(m_Refresh, &QTimer::timeout, this, [this] { refresh(); });
  m_Refresh->start(100);

  // Registered only after every control exists, because observer calls reach m_Inputs,
  // m_Board_connected and m_Lamp; the destructor removes the registration so the track never calls
  // a destroyed window.
  m_Track.add_observer(this);
  show_lamp(track.output(TrackSimulator::kLampOutput));
  show_race();
}

TrackWindow::~TrackWindow() { m_Track.remove_observer(this); }

void TrackWindow::refresh() {
  // The same millisecond clock is read again in show_race, so the state shown matches the time the
  // track was advanced to.
  m_Track.update(timeGetTime());
  show_race();
}

std::string TrackWindow::make_race_card() {
  try {
    const std::string folder = globals().event_files_folder;
    // Thrown here so that it is reported by the catch below like any other failure, returning
    // empty text.
    if (folder.empty()) throw Failure(failure_number::path_access, "Path/File access error: no event files folder");
    std::filesystem::create_directories(folder);
    // Today's date, as yyyy-MM-dd, both names the file and is given to the card as its day.
    const std::string day = QDate::currentDate().toString("yyyy-MM-dd").toStdString();
    const std::string path = new_event_file_path(folder, kSample_event_name, day);
    std::error_code ec;
    // The file is written when it is absent or the user agrees to overwrite it; an error from
    // exists() counts as no file, so the card is then written without asking.
    const bool replace = !std::filesystem::exists(path, ec) ||
                         prompter().ask_yes_no(path + "\r\nThis event file already exists. Overwrite?") == Answer::Yes;
    // Declining keeps the card as it is (it may have been edited) and puts it in use all the same.
    if (replace) {
      EventDocument card;
      fill_sample_race_card(card, default_date_time_text(std::time(nullptr)), day);
      // A save that does not report Saved returns empty text, and the card is neither handed to
      // the sink nor announced.
      if (XML_to_File(card, path) != EventSaveOutcome::Saved) return {};
    }
    // With no sink set the card is only announced, not put in use.
    if (m_Race_card_sink) m_Race_card_sink(path);
    else prompter().message("Race card written: " + path);
    return path;
  } catch (const std::exception& e) {
    // Every exception, the missing folder included, is reported under the window's and the
    // command's names.
    report_failure(kForm_track, "Command_make_race_card_Click", e);
    return {};
  }
}

void TrackWindow::start_race() {
  // A switch still closed from before is opened first, so that closing it is a fresh start.
  if (m_Track.input(TrackSimulator::kStartSwitch)) m_Track.start_switch(false);
  m_Track.start_switch(true);
  // Starting the timer again restarts it, so a second click within the hold keeps the switch
  // closed for the full hold from that click.
  m_Release_start->start(kStartSwitchHold_ms);
  show_race();
}

void TrackWindow::release_start_switch() { m_Track.start_switch(false); }

void TrackWindow::input_changed(int index, bool closed) {
  // An index outside the track's inputs is ignored, since m_Inputs has exactly kInputs entries.
  if (index < 0 || index >= TrackSimulator::kInputs) return;
  m_Showing = true;
  m_Inputs[static_cast<std::size_t>(index)]->setChecked(closed);
  m_Showing = false;
  show_race();
}

void TrackWindow::output_changed(int index, bool on) {
  if (index == TrackSimulator::kLampOutput) show_lamp(on);
}

void TrackWindow::board_connection_changed(bool connected) {
  m_Showing = true;
  m_Board_connected->setChecked(connected);
  m_Showing = false;
}

void TrackWindow::show_lamp(bool on) {
  m_Lamp->setText(on ? "Lamp on" : "Lamp off");
  m_Lamp->setStyleSheet(on ? "background-color: rgb(255, 220, 0); color: black;"
                           : "background-color: rgb(60, 60, 60); color: white;");
}

void TrackWindow::show_race() {
  const std::int32_t now = timeGetTime();
  // Three states in order: not started, started and over at the time just read, or still running
  // with the time since the start mill.
  if (!m_Track.race_started()) {
    m_Race_state->setText("Dogs in the boxes");
  } else if (m_Track.race_over(now)) {
    m_Race_state->setText("Race over");
  } else {
    const std::int32_t race_ms = mill_diff(now, *m_Track.start_mill());
    m_Race_state->setText(QString("Running ") + QString::fromStdString(Display_Mill_Time(race_ms, true)));
  }
  // The truth is shown once the heat has been run out, as the judges would learn it.
  if (!m_Track.race_started() || !m_Track.race_over(now)) {
    m_True_times->setText("After the heat");
    return;
  }
  QString text;
  // Boxes are numbered from 1; each line reads "Box n", the displayed time and the raw
  // milliseconds, and trimmed() drops the last newline.
  for (int box = 1; box <= TrackSimulator::kBoxes; ++box) {
    const std::int32_t ms = m_Track.true_crossing_ms(box);
    text += QString("Box %1\t%2\t(%3 ms)\n").arg(box).arg(QString::fromStdString(Display_Mill_Time(ms, true))).arg(ms);
  }
  m_True_times->setText(text.trimmed());
}

void TrackWindow::apply_seed(int seed) {
  if (m_Showing) return;
  try {
    // The spin box range starts at 0, so the cast never sees a negative value.
    m_Track.set_seed(static_cast<std::uint32_t>(seed));
  } catch (const std::exception& e) {
    prompter().message(e.what());
  }
  // Redrawn even when the track refused the seed, so the window shows the track's state as it
  // stands.
  show_race();
}

void TrackWindow::apply_race_length(int metres) {
  if (m_Showing) return;
  try {
    m_Track.set_race_length_m(metres);
  } catch (const std::exception& e) {
    prompter().message(e.what());
  }
  show_race();
}

}  // namespace runora
