// One whole heat on the track simulator, from "Start camera" to "Heat finish", through the main
// window's buttons: the recording must hold exactly the frames of the capture window, with the
// heat's start and names in its header. Time is a test clock stepped frame by frame.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <filesystem>

#include "main_window/form_runora.h"
#include "main_window/heat/heat_lifecycle.h"
#include "main_window/start_switch/start_switch.h"
#include "board/sim_board.h"
#include "capture/capture_hdmi.h"
#include "capture/heat_frames.h"
#include "capture/device_capture_component.h"
#include "capture/sim_camera_device.h"
#include "infra/init_globals.h"
#include "infra/program_globals.h"
#include "infra/settings_store.h"
#include "platform/clock.h"
#include "platform/scripted_prompter.h"
#include "recording/video_file_handler.h"
#include "sim/shared_track_simulator.h"
#include "support/temp_dir.h"

namespace runora {
namespace {

TEST(SimulatedHeat, from_start_camera_to_heat_finish) {
  test::TempDir dir;
  auto prompts = std::make_shared<ScriptedPrompter>();
  install_prompter(prompts);
  ::setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
  reset_globals_for_tests();
  Init_Globals();
  TestClock clock{20000, 36000000};
  install_test_clock(&clock);
  // A capture folder with a dash: the recording goes into it as it is.
  const std::string folder = dir.file("race-day");
  std::filesystem::create_directories(folder);
  write_setting("Settings", "save_folder", folder);
  write_setting("capturesettings", "friendlyname", "Runora Track Simulator");
  write_setting("capturesettings", "videoproperty", "0");
  TrackSimulator& track = shared_track_simulator();
  track.reset_race();
  track.set_race_length_m(60);

  std::string path;
  std::int32_t stored_in_window = 0;
  std::int32_t race_start = 0;
  {
    Form_Runora form;
    ASSERT_TRUE(form.Form_Load());
    // The test clock skips the start-up wait; the attach event waits in the queue.
    QCoreApplication::processEvents();
    ASSERT_TRUE(form.start_switch().present()) << "the simulated board attaches during the start-up wait";
    auto* board = dynamic_cast<SimBoard*>(form.start_switch().board());
    ASSERT_NE(board, nullptr);

    form.findChild<QPushButton*>(QStringLiteral("Command_start_camera"))->click();
    ASSERT_EQ(form.findChild<QPushButton*>(QStringLiteral("Command_start_camera"))->text(), QStringLiteral("Stop camera"));
    auto& component = dynamic_cast<DeviceCaptureComponent&>(form.channel().component());
    auto* camera = dynamic_cast<SimCameraDevice*>(component.device());
    ASSERT_NE(camera, nullptr);
    const int frame_ms = camera->frame_interval_ms();

    HeatLifecycle& heat = form.heat();
    auto step = [&] {
      clock.mill += frame_ms;
      clock.local_mill += frame_ms;
      camera->deliver_frame();
      board->poll();
      QCoreApplication::processEvents();
    };
    // The rate is measured from the second block of 50 frames on.
    for (int i = 0; i < 110; ++i) step();
    ASSERT_GT(form.channel().Running_Fps(), 0);
    form.findChild<QPushButton*>(QStringLiteral("Command_initiate_file"))->click();
    path = heat.current_file();
    ASSERT_FALSE(path.empty()) << prompts->last_text();

    track.start_switch(true);  // the boxes open: input 2 closes
    for (int i = 0; i < 5; ++i) step();
    ASSERT_NE(heat.heat_start(), 0);
    // The start is read when the switch's change reaches the program, within a frame of the race's.
    race_start = heat.heat_start();
    EXPECT_GE(mill_diff(race_start, *track.start_mill()), 0);
    EXPECT_LE(mill_diff(race_start, *track.start_mill()), frame_ms);
    track.start_switch(false);

    bool captured = false;
    for (int i = 0; i < 5000 && !(captured && !heat.capturing() && g_Heat_frames().count() == 0); ++i) {
      step();
      captured |= heat.capturing();
    }
    ASSERT_TRUE(captured) << "the capture contact closed";
    ASSERT_FALSE(heat.capturing());
    // The count of the heat window as the operator saw it last.
    stored_in_window = form.findChild<QLabel*>(QStringLiteral("Label_Coll_count"))->text().toInt();
    EXPECT_GT(stored_in_window, 10);

    clock.mill += 1100;
    form.findChild<QPushButton*>(QStringLiteral("Command_finish"))->click();
    EXPECT_TRUE(heat.current_file().empty());
    EXPECT_EQ(read_setting("Settings", "last_file", ""), path);
  }

  EXPECT_EQ(std::filesystem::path(path).parent_path(), std::filesystem::path(folder));
  EXPECT_EQ(std::filesystem::path(path).filename().string().rfind("No event_1_", 0), 0u);
  cls_VideoFile_handler reader;
  ASSERT_TRUE(reader.Open_File(path));
  EXPECT_EQ(reader.Num_Frames(), stored_in_window);
  EXPECT_EQ(reader.Runo_start_PC_mill(), race_start);
  EXPECT_EQ(reader.Runo_event(), "Test Event");
  EXPECT_EQ(reader.Runo_Heat_ID(), "1");
  EXPECT_EQ(reader.Runo_Heat_Name(), "Test Heat");
  // Every frame lies inside the time the capture contact was closed, in order. (The camera's own
  // timer may add a frame at the same clock reading while events run.)
  std::int32_t previous = race_start;
  for (std::int32_t f = 1; f <= reader.Num_Frames(); ++f) {
    reader.Read_RGB_sample(f, false);
    const std::int32_t stamp = reader.Timestamp_long();
    EXPECT_GE(stamp, previous) << "frame " << f;
    EXPECT_GE(mill_diff(stamp, *track.start_mill()), track.capture_close_ms()) << "frame " << f;
    EXPECT_LE(mill_diff(stamp, *track.start_mill()), track.capture_open_ms() + 100) << "frame " << f;
    previous = stamp;
  }

  track.reset_race();
  install_test_clock(nullptr);
  ::unsetenv("XDG_DATA_HOME");
  reset_globals_for_tests();
  install_prompter(nullptr);
}

}  // namespace
}  // namespace runora
