/*
 * Builds a review main window for tests and writes recordings for them. SetUp installs the
 * scripted prompter and test clock, points the user data folder at a temporary directory, and
 * resets the globals. It then joins the menu, one shared recording object, the frame review, the
 * result board and the recording browser under one main window. make_recording writes the header
 * first and then appends synthetic frames through the global heat frames window. TearDown undoes
 * each step in roughly the reverse order.
 */
#include "ui/main_window/review/review_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QMenuBar>
#include <QVBoxLayout>

#include <cstdlib>
#include <unistd.h>

#include "capture/heat_frames.h"
#include "infra/init_globals.h"
#include "infra/program_globals.h"
#include "recording/synthetic_frames.h"

namespace runora::test {

// The first frame is stamped 25 s after both the stored start timer and the local start of 14:00,
// which is why clicked times read 25,xx.
void make_recording(const std::string& path, const RecordingShape& shape) {
  cls_VideoFile_handler w;
  w.File_name(path);
  w.Cropped_X(shape.width);
  w.Cropped_Y(shape.height);
  w.RGB_interlaced(shape.interlaced);
  w.Initiate_XW3_File(path);
  w.Running_Fps(static_cast<std::int16_t>(shape.fps));
  w.Runo_event("Spring cup");
  w.Runo_Heat_ID("7");
  w.Runo_Heat_Name("Final");
  for (std::int16_t box = 1; box <= 6; ++box) w.Runo_Dog_name(box, "Dog " + std::to_string(box));
  w.Runo_start_PC_mill(kHeatStartMill);
  w.Runo_heat_start_local(14 * 3'600'000);
  w.Runo_start_DateTime("2024-05-01 14:00:00");
  w.Runo_Goal_compensation(shape.goal_compensation);
  w.Runo_Goal_readout(shape.goal_readout);
  w.Runo_Goal_Finish(shape.goal_line);
  w.Runo_Goal_Split("40,10,40,110");
  w.Write_XML_Header();
  w.Close_File();
  // With zero frames the file keeps only its header.
  if (shape.frames == 0) return;
  HeatFrames& window = g_Heat_frames();
  // Cleared before and after, so frames from another recording never enter this one and the global
  // window is left empty.
  window.clear();
  add_synthetic_frames(window, SyntheticFrameFormat{shape.width, shape.height, shape.interlaced}, shape.frames, shape.fps,
                       kFirstFrameMill, 14 * 3'600'000 + 25'000);
  w.Append_Heat_Window();
  window.clear();
}

// Tries chmod first. If write access is already denied, as it is for an ordinary user, that is
// enough. Otherwise it tries the immutable flag and reports success only if writing is then
// refused.
bool make_read_only(const std::string& path) {
  ::chmod(path.c_str(), 0444);
  if (::access(path.c_str(), W_OK) != 0) return true;
  const std::string command = "chattr +i '" + path + "' 2>/dev/null";
  return std::system(command.c_str()) == 0 && ::access(path.c_str(), W_OK) != 0;
}

// The chattr result is ignored because the flag may never have been set; the mode is restored in
// either case.
void make_writable(const std::string& path) {
  const std::string command = "chattr -i '" + path + "' 2>/dev/null";
  [[maybe_unused]] const int ignored = std::system(command.c_str());
  ::chmod(path.c_str(), 0644);
}

void ReviewFixture::SetUp() {
  install_prompter(prompts);
  install_test_clock(&clock);
  // The old value is saved so that TearDown can restore or unset it.
  if (const char* old = std::getenv("XDG_DATA_HOME")) {
    saved_data_home_ = old;
    had_data_home_ = true;
  }
  ::setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
  // Globals are reset and initialised after the folder change, so settings are read from the fresh
  // folder.
  reset_globals_for_tests();
  Init_Globals();

  window = std::make_unique<QMainWindow>();
  window->setObjectName(QStringLiteral("Form_Runora"));
  menu = build_main_menu(window->menuBar());
  auto* central = new QWidget(window.get());
  window->setCentralWidget(central);
  FrameReviewHost review_host;
  review_host.set_window_caption = [this](const QString& c) { window->setWindowTitle(c); };
  // An available_height of 0 means no limit and is passed on as 100000.
  review_host.available_picture_height = [this] { return available_height > 0 ? available_height : 100000; };
  review_host.camera_running = [this] { return camera_running; };
  review = new FrameReview(recording, menu, review_host, central);
  ResultBoardHost board_host;
  board_host.compensations = [] { return Compensations{}; };
  board = new ResultBoard(recording, *review, menu, board_host, window.get());
  RecordingBrowserHost browser_host;
  browser = new RecordingBrowser(recording, *review, *board, menu, browser_host, window.get());
  auto* layout = new QVBoxLayout(central);
  layout->addWidget(review->panel());
  layout->addWidget(board->panel());
  layout->addWidget(browser->heat_frame());
  layout->addWidget(browser->file_frame());
  window->show();
}

// The widgets are not deleted here; the raw pointers are cleared and the window goes before the
// recording they refer to is closed.
void ReviewFixture::TearDown() {
  if (!read_only_path.empty()) make_writable(read_only_path);
  browser = nullptr;
  board = nullptr;
  review = nullptr;
  window.reset();
  recording.Close_File();
  if (had_data_home_) ::setenv("XDG_DATA_HOME", saved_data_home_.c_str(), 1);
  else ::unsetenv("XDG_DATA_HOME");
  reset_globals_for_tests();
  install_test_clock(nullptr);
  install_prompter(nullptr);
}

QPushButton* ReviewFixture::button(const QString& name) const { return find<QPushButton>(name); }

QString ReviewFixture::label_text(const QString& name) const {
  const QLabel* l = find<QLabel>(name);
  // A missing label yields text that names it, so a comparison fails with a readable value instead
  // of dereferencing null.
  return l == nullptr ? QStringLiteral("<no label %1>").arg(name) : l->text();
}

void ReviewFixture::click(const QString& button_name) {
  QPushButton* b = button(button_name);
  // A failed ASSERT returns only from click, not from the calling test.
  ASSERT_NE(b, nullptr) << button_name.toStdString();
  b->click();
  // Each click advances the test clock by 400 ms, so successive clicks happen at distinct times.
  step_clock();
}

// Assumes the slider exists; unlike click, there is no null check.
void ReviewFixture::set_slider(int position) { find<QSlider>(QStringLiteral("Slider_play"))->setValue(position); }

}  // namespace runora::test
