// The heat road's states and guards: what each step refuses, with its beep and trace line, and
// what it changes when it goes ahead.
#include <QTimer>

#include <functional>

#include "heat_fixture.h"

namespace runora::test {
namespace {

// One row of the guard table. The test runs `arrange`, then snapshots the beep count and the trace
// count, then runs `act` once. It then checks the beeps, the trace and whether a heat runs.
struct GuardCase {
  const char* name;
  std::function<void(HeatRoad&)> arrange;  // brings the road into the state of the case
  // The single call under test. Only what it does counts toward `beeps` and `trace`, because the
  // snapshots are taken after `arrange`.
  std::function<void(HeatRoad&)> act;
  int beeps;               // beeps of the act alone
  const char* trace;       // trace line the act must write ("" when none is asked for)
  // Compared with `heat_start() != 0`, which is how a running heat shows in every case, including
  // after an abort.
  bool heat_running_after;
};

// Text of the first node matching `xpath` in the header of a reader that has opened a file. Used
// only after `Open_File` succeeded.
std::string header_text(cls_VideoFile_handler& reader, const char* xpath) {
  return reader.Header().document().select_node(xpath).node().text().get();
}

// The camera runs and a file is initiated, but no heat is started yet. This is the state for the
// "before start" cases.
void initiated(HeatRoad& t) {
  t.start_camera();
  t.heat->Command_initiate_file_Click();
}
// Builds on `initiated`, then lets 1100 ms of test clock pass before the start is handled. The
// heat therefore starts at a later clock value than the one at which the file was made.
void running(HeatRoad& t) {
  initiated(t);
  t.advance(1100);
  t.heat->Handle_Start();
}

// Joins the `HeatRoad` fixture with a gtest parameter, so every table row gets the fixture's
// camera, prompts, traces and clock.
class HeatGuards : public HeatRoad, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(HeatGuards, refuses_or_goes_ahead_as_the_state_allows) {
  const GuardCase& c = GetParam();
  // `arrange` is null for `CaptureWithCameraStopped`, which acts on the fixture's untouched state.
  if (c.arrange) c.arrange(*this);
  // Taken after `arrange`, so beeps made while reaching the state are not counted against the act.
  const int beeps_before = prompts->beeps;
  const std::size_t traces_before = traces.size();
  c.act(*this);
  EXPECT_EQ(prompts->beeps - beeps_before, c.beeps);
  // An empty `trace` means the case asks for no trace line, so no search is made.
  if (*c.trace != '\0') {
    bool found = false;
    // Only lines written since the snapshot are searched. A substring match in any one of them is
    // enough.
    for (std::size_t i = traces_before; i < traces.size(); ++i) found |= traces[i].find(c.trace) != std::string::npos;
    EXPECT_TRUE(found) << "no trace line with " << c.trace;
  }
  EXPECT_EQ(heat->heat_start() != 0, c.heat_running_after);
}

// Each row's `name` becomes its test name, so a failure names the case.
INSTANTIATE_TEST_SUITE_P(
    Table, HeatGuards,
    ::testing::Values(
        GuardCase{"StartTwice", running, [](HeatRoad& t) { t.heat->Handle_Start(); }, 1, "*Heat already started!!", true},
        GuardCase{"StartWithRecordingOpen",
                  [](HeatRoad& t) {
                    initiated(t);
                    t.recording.Write_XML_Header();  // opens the file and leaves it open
                  },
                  [](HeatRoad& t) { t.heat->Handle_Start(); }, 1, "*H_S File open!!", false},
        GuardCase{"StartWithoutFile", [](HeatRoad& t) { t.start_camera(); },
                  [](HeatRoad& t) { t.heat->Handle_Start(); }, 1, "*No current file!!", false},
        GuardCase{"CaptureWithCameraStopped", nullptr, [](HeatRoad& t) { t.heat->Handle_Capture_Start(); }, 1,
                  "*Cameras not running", false},
        GuardCase{"CaptureWithoutFile", [](HeatRoad& t) { t.start_camera(); },
                  [](HeatRoad& t) { t.heat->Handle_Capture_Start(); }, 1, "*No file initiated", false},
        GuardCase{"CaptureBeforeStart", initiated, [](HeatRoad& t) { t.heat->Handle_Capture_Start(); }, 0, "", false},
        GuardCase{"CaptureWithBoardDetached",
                  [](HeatRoad& t) {
                    // A heat is running when the board is then marked detached. The capture start
                    // is expected to go silent, with no beep, while the heat keeps running.
                    running(t);
                    t.host->attached = false;
                  },
                  [](HeatRoad& t) { t.heat->Handle_Capture_Start(); }, 0, "", true},
        GuardCase{"CaptureEndEarlyAfterStartUp",
                  [](HeatRoad& t) {
                    running(t);
                    // Puts the program's start 2999 ms before the test clock's now. The capture
                    // end therefore lands just under 3 s after start-up and is skipped with the
                    // "Skipping Handle_Capture_end" trace, with the heat left running.
                    globals().program_start_mill = t.clock.mill - 2999;
                  },
                  [](HeatRoad& t) { t.heat->Handle_Capture_End(); }, 0, "Skipping Handle_Capture_end", true},
        GuardCase{"InitiateWithRecordingOpen",
                  [](HeatRoad& t) {
                    initiated(t);
                    // With the header written and the file left open, a second initiate is refused
                    // with one beep and no heat.
                    t.recording.Write_XML_Header();
                  },
                  [](HeatRoad& t) { t.heat->Command_initiate_file_Click(); }, 1, "", false},
        GuardCase{"FinishWithRecordingOpen",
                  [](HeatRoad& t) {
                    running(t);
                    // Finish with the file open is refused: one beep and a trace, and the heat
                    // still runs afterwards.
                    t.recording.Write_XML_Header();
                  },
                  [](HeatRoad& t) { t.heat->Command_finish_Click(); }, 1, "Command_finish_Click", true}),
    [](const ::testing::TestParamInfo<GuardCase>& info) { return std::string(info.param.name); });

TEST_F(HeatRoad, initiate_waits_for_the_frame_rate_and_names_the_test_heat) {
  start_camera();
  // A zero rate means the camera's frame rate is not measured yet, so initiating only shows the
  // waiting message.
  camera.fps = 0;
  heat->Command_initiate_file_Click();
  EXPECT_TRUE(prompts->saw("Waiting to measure camera fps!\r\n(See display under the rotating arm!)"));
  EXPECT_TRUE(heat->current_file().empty());
  // Nothing may be written to the races folder while the rate is unknown.
  EXPECT_TRUE(std::filesystem::is_empty(dir.file("races")));

  camera.fps = 25;
  // The same click succeeds once the rate reads 25.
  heat->Command_initiate_file_Click();
  const std::string path = heat->current_file();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(std::filesystem::path(path).parent_path(), std::filesystem::path(dir.file("races")));
  // `rfind(..., 0) == 0` is a prefix test: without an event loaded, the name begins with "No
  // event_1_".
  EXPECT_EQ(std::filesystem::path(path).filename().string().rfind("No event_1_", 0), 0u);
  EXPECT_EQ(w.Text_filename->text().toStdString(), path);
  // The count before the slash is 0 here and 2 after two capture windows, as checked in the
  // capture test.
  EXPECT_EQ(w.Label_filesize->text().left(3), QStringLiteral("0/ "));
  // Initiating writes the header and closes the file again. A still-open recording is what the
  // guards refuse.
  EXPECT_FALSE(recording.File_open());

  cls_VideoFile_handler reader;
  ASSERT_TRUE(reader.Open_File(path));
  EXPECT_EQ(header_text(reader, "//capture_property"), "Scripted camera / 64*48");
  EXPECT_EQ(header_text(reader, "//actual_sample"), "64*48, 25 fps");
  EXPECT_EQ(header_text(reader, "//phidget_serial"), "4242");
  EXPECT_EQ(reader.Runo_event(), "Test Event");
  EXPECT_EQ(reader.Runo_Heat_ID(), "1");
  EXPECT_EQ(reader.Runo_Heat_Name(), "Test Heat");
  EXPECT_EQ(reader.Runo_Goal_Finish(), "30,0,31,47");
  EXPECT_EQ(reader.Runo_Goal_Split(), "0,0,0,0");
  EXPECT_EQ(reader.Runo_Goal_readout(), "") << "a camera without a readout leaves the header as it was";
}

TEST_F(HeatRoad, initiate_stores_the_goal_camera_readout_with_its_pictures) {
  // The host reports a goal-camera readout of 16.5 ms, which should reach the header as the text
  // "16.5".
  host->delays.goal_readout_ms = 16.5;
  start_camera();
  heat->Command_initiate_file_Click();
  cls_VideoFile_handler reader;
  ASSERT_TRUE(reader.Open_File(heat->current_file()));
  EXPECT_EQ(reader.Runo_Goal_readout(), "16.5");
  // The stored picture is the middle of the camera's: here all of its 48 rows.
  EXPECT_EQ(reader.Runo_Goal_readout_rows(), std::make_pair(0, 48));
}

// Two initiates in a row: the second header must be built from the camera's state at that moment,
// not copied from the first.
TEST_F(HeatRoad, a_new_header_describes_its_own_capture_not_the_previous_heats) {
  start_camera();
  heat->Command_initiate_file_Click();
  camera.ten_frames_mill = 0;  // the camera lost its frame timing since
  heat->Command_initiate_file_Click();
  cls_VideoFile_handler reader;
  ASSERT_TRUE(reader.Open_File(heat->current_file()));
  // With `ten_frames_mill` at zero the actual-sample line is left empty, instead of keeping
  // "64*48, 25 fps" from the first file.
  EXPECT_EQ(header_text(reader, "//actual_sample"), "");
  EXPECT_EQ(header_text(reader, "//capture_property"), "Scripted camera / 64*48");
}

TEST_F(HeatRoad, a_folder_that_is_missing_or_read_only_stops_the_recording_before_the_heat) {
  write_setting("Settings", "save_folder", dir.file("gone"));
  // The folder setting is only read again by `load_Capture_Folder`, so each change of
  // `save_folder` is followed by this call.
  folder->load_Capture_Folder();
  start_camera();
  heat->Command_initiate_file_Click();
  EXPECT_TRUE(prompts->saw("Capture folder does not exist!"));
  EXPECT_TRUE(heat->current_file().empty());

  if (::geteuid() != 0) {  // the superuser writes anywhere
    std::filesystem::create_directories(dir.file("locked"));
    // Read and search only, no write: the folder exists but no file can be created in it.
    std::filesystem::permissions(dir.file("locked"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    write_setting("Settings", "save_folder", dir.file("locked"));
    folder->load_Capture_Folder();
    heat->Command_initiate_file_Click();
    // Prefix test, because the message may go on after this text.
    EXPECT_TRUE(prompts->last_text().rfind("Capture folder cannot be written to!", 0) == 0);
    EXPECT_TRUE(heat->current_file().empty());
    // Write permission is given back, since deleting the folder's entries at cleanup needs it.
    std::filesystem::permissions(dir.file("locked"), std::filesystem::perms::owner_all);
  }
}

TEST_F(HeatRoad, auto_initiate_keeps_the_start_read_before_the_file_was_made) {
  host->auto_initiate = true;
  start_camera();
  // The test clock only moves when the test advances it, so this value is the clock at the start
  // signal.
  const std::int32_t at = clock.mill;
  heat->Handle_Start();
  ASSERT_FALSE(heat->current_file().empty());
  // With auto-initiate the file is made inside `Handle_Start`. The start time kept is the one read
  // before that, so both the PC start and the heat start equal `at`.
  EXPECT_EQ(heat->start_pc_mill(), at);
  EXPECT_EQ(heat->heat_start(), at);
  EXPECT_EQ(heat->start_sounds(), 1);
  EXPECT_TRUE(heat->Timer1()->isActive());
  cls_VideoFile_handler reader;
  ASSERT_TRUE(reader.Open_File(heat->current_file()));
  EXPECT_EQ(reader.Runo_start_PC_mill(), at);
  // The local-clock start is stored alongside the PC-millisecond start.
  EXPECT_EQ(reader.Runo_heat_start_local(), clock.local_mill);
}

TEST_F(HeatRoad, start_button_counts_clicks_more_than_999_ms_apart) {
  running(*this);  // a heat is running; the button's own debounce has seen no click yet
  // The first click is accepted and reaches the "already started" guard. The traces are then
  // cleared so only later clicks are judged.
  heat->Command_start_heat_Click();
  traces.clear();
  advance(500);
  heat->Command_start_heat_Click();  // swallowed by the debounce
  EXPECT_FALSE(traced("*Command_start_heat_Click"));
  advance(700);
  // 500 + 700 = 1200 ms after the accepted click, which is more than 999 ms, so this one is
  // counted.
  heat->Command_start_heat_Click();  // 1.2 s after the accepted one: reaches the guard
  EXPECT_TRUE(traced("*Heat already started!!"));
}

TEST_F(HeatRoad, clock_runs_abort_stops_it_and_a_new_start_is_accepted) {
  running(*this);
  advance(12340);
  heat->Update_heat_time();
  // 12340 ms after the start shows as 12 s and 34 hundredths, with a leading space and minutes of
  // 00.
  EXPECT_EQ(w.Label_heat_time->text(), QStringLiteral(" 00:12,34"));

  // With escape held, each delivered frame asks the abort question. The first answer, Cancel, must
  // leave the heat running.
  host->escape = true;
  prompts->answers.push_back(Answer::Cancel);
  camera.frame();
  EXPECT_TRUE(prompts->saw("Aborting heat  are you sure?"));
  EXPECT_NE(heat->heat_start(), 0);

  // The second frame with escape held gets Ok. `heat_start` drops to 0 and the clock label reads
  // "Aborted".
  prompts->answers.push_back(Answer::Ok);
  camera.frame();
  host->escape = false;
  EXPECT_EQ(heat->heat_start(), 0);
  EXPECT_EQ(w.Label_heat_time->text(), QStringLiteral("Aborted"));
  advance(1000);
  heat->Update_heat_time();
  // Later clock updates leave "Aborted" in place rather than counting on from zero.
  EXPECT_EQ(w.Label_heat_time->text(), QStringLiteral("Aborted"));
  // An abort ends the heat but not the camera.
  EXPECT_TRUE(camera.running);

  advance(100);
  heat->Handle_Start();
  // A new start right after the abort is accepted and takes the current clock as its start.
  EXPECT_EQ(heat->heat_start(), clock.mill);
}

TEST_F(HeatRoad, capture_window_is_stored_appended_and_a_second_window_follows_the_first) {
  running(*this);
  heat->Handle_Capture_Start();
  ASSERT_TRUE(heat->capturing());
  EXPECT_TRUE(camera.post_linear);
  // Seven frames, 40 ms apart, arrive while the capture window is open.
  for (int i = 0; i < 7; ++i) {
    advance(40);
    camera.frame();
  }
  EXPECT_EQ(w.Label_Coll_count->text(), QStringLiteral("7"));
  EXPECT_EQ(camera.arm_colours.back(), 0x0000FFu);  // red while capturing
  heat->Handle_Capture_End();
  EXPECT_FALSE(heat->capturing());
  // Ending the capture appends the window to the file and empties the shared heat frames.
  EXPECT_EQ(g_Heat_frames().count(), 0);
  EXPECT_FALSE(heat->progress_window()->isVisible());
  // The progress window ends hidden, with its percent left at 100.
  EXPECT_EQ(heat->progress_window()->percent(), 100);

  heat->Handle_Capture_Start();
  for (int i = 0; i < 4; ++i) {
    advance(40);
    camera.frame();
  }
  heat->Handle_Capture_End();
  const std::string path = heat->current_file();
  // Two capture windows have now been appended to the one file.
  EXPECT_EQ(w.Label_filesize->text().left(3), QStringLiteral("2/ "));

  // Finish clears the current file, saves it as `last_file` and stops the camera, so the button
  // offers "Start camera" again.
  heat->Command_finish_Click();
  EXPECT_TRUE(heat->current_file().empty());
  EXPECT_EQ(read_setting("Settings", "last_file", ""), path);
  EXPECT_FALSE(camera.running);
  EXPECT_EQ(w.Command_start_camera->text(), QStringLiteral("Start camera"));

  cls_VideoFile_handler reader;
  ASSERT_TRUE(reader.Open_File(path));
  // 7 + 4 = 11: both windows are in the recording, one after the other.
  EXPECT_EQ(reader.Num_Frames(), 11);
}

TEST_F(HeatRoad, capture_before_the_start_stores_and_appends_nothing) {
  initiated(*this);
  heat->Handle_Capture_Start();
  camera.frame();
  heat->Handle_Capture_End();
  // No heat was started, so the capture kept no frames and appended nothing.
  EXPECT_EQ(g_Heat_frames().count(), 0);
  EXPECT_FALSE(heat->progress_window()->isVisible());
  EXPECT_EQ(camera.arm_colours.back(), 0xFF0000u);  // blue: not capturing
}

TEST_F(HeatRoad, a_silent_camera_is_shown_and_frames_after_an_error_stop_are_ignored) {
  start_camera();
  camera.frame();
  heat->Update_Running_Fps();
  EXPECT_EQ(w.Label_running_fps->text(), QStringLiteral("25 f/s"));
  // One millisecond past the silence limit since the last frame, the rate label switches to "No
  // frames!".
  advance(HeatLifecycle::kSilentCameraMill + 1);
  heat->Update_Running_Fps();
  EXPECT_EQ(w.Label_running_fps->text(), QStringLiteral("No frames!"));
  // A single new frame is enough to bring the rate back.
  camera.frame();
  heat->Update_Running_Fps();
  EXPECT_EQ(w.Label_running_fps->text(), QStringLiteral("25 f/s"));

  heat->Stop_after_error();
  EXPECT_FALSE(camera.running);
  EXPECT_TRUE(camera.stopped_after_error);
  // After the error stop, a frame that still arrives must not be drawn: the draw count stays the
  // same.
  const int draws = camera.live_draws;
  camera.frame();
  EXPECT_EQ(camera.live_draws, draws);
}

}  // namespace
}  // namespace runora::test
