#pragma once
// A main window as the program composes it for review: the menu, the recording object, the frame
// review, the box buttons with the results window and the recording browser, with a fresh user
// folder, a scripted prompter and a hand-stepped clock. Recordings are made by the test itself.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QMainWindow>
#include <QPushButton>
#include <QLabel>

#include <memory>
#include <string>

#include "main_window/main_menu.h"
#include "main_window/recordings/recording_browser.h"
#include "main_window/results/result_board.h"
#include "main_window/review/frame_review.h"
#include "event/form_runo_results.h"
#include "platform/clock.h"
#include "platform/scripted_prompter.h"
#include "recording/video_file_handler.h"
#include "support/temp_dir.h"


namespace runora::test {

struct RecordingShape {
  std::int32_t width = 160;
  std::int32_t height = 120;
  std::int32_t frames = 12;
  std::int32_t fps = 50;
  bool interlaced = false;
  std::string goal_compensation = "0";
  std::string goal_line = "80,10,80,110";
  std::string goal_readout = "";  // the camera's readout time as the header stores it; none when empty
};

// Timer value of the first frame and the heat start before it.
inline constexpr std::int32_t kFirstFrameMill = 1'000'000;
inline constexpr std::int32_t kHeatStartMill = kFirstFrameMill - 25'000;

// Writes a recording of synthetic frames the way a heat is written.
void make_recording(const std::string& path, const RecordingShape& shape);

// Makes a file read-only even for the superuser (the immutable flag); undone by make_writable.
bool make_read_only(const std::string& path);
void make_writable(const std::string& path);

class ReviewFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  template <class T>
  T* find(const QString& name) const {
    // The results window and the debug window are windows of the main window: found there too.
    return window->findChild<T*>(name);
  }
  QPushButton* button(const QString& name) const;
  QString label_text(const QString& name) const;
  void click(const QString& button_name);
  void step_clock(std::int32_t mill = 400) { clock.mill += mill; }
  void set_slider(int position);
  bool open(const std::string& path) { return browser->Handle_Open(path); }

  TempDir dir;
  TestClock clock{5'000'000, 50'000'000};
  std::shared_ptr<ScriptedPrompter> prompts = std::make_shared<ScriptedPrompter>();
  std::unique_ptr<QMainWindow> window;
  MainMenu menu;
  cls_VideoFile_handler recording;
  FrameReview* review = nullptr;
  ResultBoard* board = nullptr;
  RecordingBrowser* browser = nullptr;
  int available_height = 0;  // 0: no limit
  bool camera_running = false;
  std::string read_only_path;

 private:
  std::string saved_data_home_;
  bool had_data_home_ = false;
};

}  // namespace runora::test
