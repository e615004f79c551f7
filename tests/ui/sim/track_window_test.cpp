// The "Track" window driven by object name: starting a race, flipping inputs, the lamp, seed and
// race length, and the true times after the heat.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "event/event_document.h"
#include "event/event_file.h"
#include "event/sample_race_card.h"
#include "infra/init_globals.h"
#include "infra/program_globals.h"
#include "platform/clock.h"
#include "platform/scripted_prompter.h"
#include "support/temp_dir.h"
#include "sim/track_window.h"

namespace runora::test {
namespace {

// Fixture whose members are built in declaration order: the test clock, then clock_installed
// (which installs it), then the simulator, then the window, so both are built while the test clock
// already reads 1'000'000; the destructor body runs before any member is destroyed, so the clock
// is uninstalled while it still exists.
class TrackWindowTest : public ::testing::Test {
 protected:
  ~TrackWindowTest() override { install_test_clock(nullptr); }

  // Looks a child widget up by its object name; a missing one records a non-fatal failure naming
  // it, and the pointer is still returned.
  template <class T>
  T* find(const char* name) {
    T* w = window.findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }

  // The test clock exists before the window is built.
  TestClock clock{1'000'000, 0};
  // The comma expression installs the clock as a side effect of initialising this flag, which
  // places the install between the clock and the simulator in construction order.
  bool clock_installed = (install_test_clock(&clock), true);
  TrackSimulator track;
  TrackWindow window{track};
};

TEST_F(TrackWindowTest, start_race_closes_the_start_switch_and_starts_the_race) {
  EXPECT_EQ(find<QLabel>("Label_race_state")->text(), "Dogs in the boxes");
  find<QPushButton>("Command_start_race")->click();
  EXPECT_TRUE(track.race_started());
  // The clock has not moved since construction, so the start mill is the clock's starting value.
  EXPECT_EQ(track.start_mill(), 1'000'000);
  EXPECT_TRUE(track.input(TrackSimulator::kStartSwitch));
  // The start switch must show on the box named Check_input_2 as well as in the simulator.
  EXPECT_TRUE(find<QCheckBox>("Check_input_2")->isChecked());
  EXPECT_TRUE(find<QLabel>("Label_race_state")->text().startsWith("Running"));
  EXPECT_EQ(find<QLabel>("Label_true_times")->text(), "After the heat") << "no truth while the dogs run";
}

TEST_F(TrackWindowTest, inputs_follow_the_boxes_both_ways) {
  find<QCheckBox>("Check_input_5")->click();
  EXPECT_TRUE(track.input(5));
  // Changes made on the simulator must reach the boxes without a call to refresh.
  track.set_input(TrackSimulator::kArmingSwitch, true);
  EXPECT_TRUE(find<QCheckBox>("Check_input_1")->isChecked());
  track.set_board_connected(false);
  EXPECT_FALSE(find<QCheckBox>("Check_board_connected")->isChecked());
  find<QCheckBox>("Check_board_connected")->click();
  EXPECT_TRUE(track.board_connected());
}

TEST_F(TrackWindowTest, lamp_shows_the_output) {
  EXPECT_EQ(find<QLabel>("Label_lamp")->text(), "Lamp off");
  track.set_output(TrackSimulator::kLampOutput, true);
  EXPECT_EQ(find<QLabel>("Label_lamp")->text(), "Lamp on");
  track.set_output(TrackSimulator::kLampOutput, false);
  EXPECT_EQ(find<QLabel>("Label_lamp")->text(), "Lamp off");
}

TEST_F(TrackWindowTest, seed_and_length_set_the_plan) {
  find<QSpinBox>("Spin_seed")->setValue(77);
  EXPECT_EQ(track.seed(), 77u);
  find<QSpinBox>("Spin_race_length")->setValue(300);
  EXPECT_EQ(track.race_length_m(), 300);
  // The race length spin box may not go below the plan's smallest race length.
  EXPECT_EQ(find<QSpinBox>("Spin_race_length")->minimum(), RacePlan::kMinRaceLength_m);
}

TEST_F(TrackWindowTest, camera_picture_switches_between_track_camera_and_clean) {
  auto* box = find<QCheckBox>("Check_track_camera_picture");
  EXPECT_FALSE(box->isChecked()) << "a fresh track draws the clean picture";
  // Box 3 serves as the sample: changing the picture's realism must leave the true crossing time
  // unchanged.
  const std::int32_t truth = track.true_crossing_ms(3);
  box->click();
  EXPECT_EQ(track.realism(), SimRealism::track_camera());
  EXPECT_EQ(track.true_crossing_ms(3), truth);
  box->click();
  EXPECT_TRUE(track.realism().is_clean());
}

TEST_F(TrackWindowTest, true_times_after_the_heat) {
  // A 60 m race keeps capture_open_ms short; the clock is then moved one millisecond past it, and
  // refresh reads the new time.
  find<QSpinBox>("Spin_race_length")->setValue(60);
  find<QPushButton>("Command_start_race")->click();
  clock.mill += track.capture_open_ms() + 1;
  window.refresh();
  EXPECT_EQ(find<QLabel>("Label_race_state")->text(), "Race over");
  EXPECT_FALSE(track.input(TrackSimulator::kCaptureContact)) << "the capture contact has opened again";
  const QString text = find<QLabel>("Label_true_times")->text();
  const QStringList lines = text.split('\n');
  // One line per box, formatted as "Box N<tab>...(T ms)" where T is that box's true crossing time.
  ASSERT_EQ(lines.size(), 6) << text.toStdString();
  for (int box = 1; box <= 6; ++box) {
    const QString& line = lines[box - 1];
    EXPECT_TRUE(line.startsWith(QString("Box %1\t").arg(box))) << line.toStdString();
    EXPECT_TRUE(line.endsWith(QString("(%1 ms)").arg(track.true_crossing_ms(box)))) << line.toStdString();
  }
}

TEST_F(TrackWindowTest, make_a_race_card_writes_named_heats_and_puts_the_card_in_use) {
  TempDir dir;
  auto prompts = std::make_shared<ScriptedPrompter>();
  install_prompter(prompts);
  ::setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
  // With XDG_DATA_HOME set to the temporary folder, the rebuilt globals place event_files_folder
  // inside it.
  reset_globals_for_tests();
  Init_Globals();
  std::string handed;
  window.set_race_card_sink([&](const std::string& path) { handed = path; });

  find<QPushButton>("Command_make_race_card")->click();
  ASSERT_FALSE(handed.empty()) << prompts->last_text();
  // event_files_folder ends in a slash, so the card's folder plus "/" must equal it.
  EXPECT_EQ(std::filesystem::path(handed).parent_path().string() + "/", globals().event_files_folder);
  EventDocument card;
  ASSERT_EQ(load_event_file(handed, card), EventFileCheck::Valid);
  EXPECT_EQ(card.Event_name(), kSample_event_name);
  EXPECT_FALSE(card.Reg_Dog_Name(kSample_heats, 6).empty());

  // Made again: asked first; No keeps the card (it may have been edited) and still uses it.
  card.Reg_Dog_Name(1, 1, "Edited");
  // The edited card is written back so the second click finds an existing file with the edit in
  // it.
  test::write_file(handed, card.serialise());
  handed.clear();
  prompts->answers.push_back(Answer::No);
  find<QPushButton>("Command_make_race_card")->click();
  EXPECT_NE(prompts->last_text().find("This event file already exists. Overwrite?"), std::string::npos);
  ASSERT_FALSE(handed.empty());
  ASSERT_EQ(load_event_file(handed, card), EventFileCheck::Valid);
  EXPECT_EQ(card.Reg_Dog_Name(1, 1), "Edited");

  ::unsetenv("XDG_DATA_HOME");
  // The environment, globals and prompter are restored so later tests do not use this test's
  // folder or scripted answers.
  reset_globals_for_tests();
  install_prompter(nullptr);
}

}  // namespace
}  // namespace runora::test
