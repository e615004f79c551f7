// The whole road of the main window with every collaborator in place: a simulated heat from
// "Start camera" to "Heat finish" with "Automatically open last heat after Heat Finish" ticked, the
// heat opened for review by itself, a box click on the frame shown that lands in the header on
// disk, and the results window showing the row. Also the start-up path of a recording named on the
// command line. Time is a test clock stepped frame by frame.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <algorithm>
#include <filesystem>

#include "main_window/form_runora.h"
#include "main_window/heat/heat_lifecycle.h"
#include "main_window/recordings/recording_browser.h"
#include "main_window/results/result_board.h"
#include "main_window/review/frame_review.h"
#include "main_window/results/auto_reading_runner.h"
#include "main_window/review/review_picture_box.h"
#include "main_window/review/review_slider.h"
#include "main_window/start_switch/start_switch.h"
#include "board/sim_board.h"
#include "capture/capture_hdmi.h"
#include "capture/heat_frames.h"
#include "capture/device_capture_component.h"
#include "capture/sim_camera_device.h"
#include "event/event_document.h"
#include "event/form_event_registration.h"
#include "event/form_runo_results.h"
#include "main_window/event/event_side.h"
#include "infra/init_globals.h"
#include "infra/program_globals.h"
#include "infra/settings_store.h"
#include "platform/clock.h"
#include "platform/scripted_prompter.h"
#include "recording/video_file_handler.h"
#include "sim/shared_track_simulator.h"
#include "timing/display_mill_time.h"
#include "support/temp_dir.h"

namespace runora {
namespace {

// Fixture for the whole main window. Each test gets its own temporary data home, fresh globals, a
// test clock and a races folder. Settings make the heat open for review after Heat finish and
// choose the track simulator as capture source. The shared track simulator is reset to a 60 m
// race.
class IntegratedRoad : public ::testing::Test {
 protected:
  // The prompter is installed first, so any message raised while the globals and settings are set
  // up is captured.
  void SetUp() override {
    install_prompter(prompts);
    ::setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    // The globals are reset and initialised after `XDG_DATA_HOME` points at the temporary
    // directory.
    reset_globals_for_tests();
    Init_Globals();
    install_test_clock(&clock);
    std::filesystem::create_directories(folder);
    write_setting("Settings", "save_folder", folder);
    write_setting("Settings", "open_after_finish", "1");
    write_setting("capturesettings", "friendlyname", "Runora Track Simulator");
    write_setting("capturesettings", "videoproperty", "0");
    // The simulator is shared across tests, so its race is reset here and again in `TearDown`.
    shared_track_simulator().reset_race();
    shared_track_simulator().set_race_length_m(60);
  }
  // Undoes `SetUp` in reverse. The shared heat frames are cleared so that no test's capture leaks
  // into the next.
  void TearDown() override {
    shared_track_simulator().reset_race();
    g_Heat_frames().clear();
    install_test_clock(nullptr);
    ::unsetenv("XDG_DATA_HOME");
    reset_globals_for_tests();
    install_prompter(nullptr);
  }

  // One recorded heat through the window's buttons; returns the recording's path.
  std::string record_heat(Form_Runora& form) {
    // Lets the simulated board attach before its pointer is taken.
    QCoreApplication::processEvents();
    auto* board = dynamic_cast<SimBoard*>(form.start_switch().board());
    // `EXPECT` plus an early return rather than `ASSERT`, because gtest's `ASSERT` macros cannot
    // be used in a function that returns a value.
    EXPECT_NE(board, nullptr);
    if (board == nullptr) return {};
    form.findChild<QPushButton*>(QStringLiteral("Command_start_camera"))->click();
    auto& component = dynamic_cast<DeviceCaptureComponent&>(form.channel().component());
    auto* camera = dynamic_cast<SimCameraDevice*>(component.device());
    EXPECT_NE(camera, nullptr);
    if (camera == nullptr) return {};
    const int frame_ms = camera->frame_interval_ms();
    // One frame of time: both clocks move by the camera's frame interval, a frame is delivered,
    // the board is polled and Qt events run.
    auto step = [&] {
      clock.mill += frame_ms;
      clock.local_mill += frame_ms;
      camera->deliver_frame();
      board->poll();
      QCoreApplication::processEvents();
    };
    // 110 frames before "Initiate file", since initiating waits until the camera's frame rate is
    // measured.
    for (int i = 0; i < 110; ++i) step();
    form.findChild<QPushButton*>(QStringLiteral("Command_initiate_file"))->click();
    const std::string path = form.heat().current_file();
    EXPECT_FALSE(path.empty()) << prompts->last_text();
    TrackSimulator& track = shared_track_simulator();
    // The start switch closes for five frames, which starts the heat.
    track.start_switch(true);
    for (int i = 0; i < 5; ++i) step();
    track.start_switch(false);
    bool captured = false;
    // Stops once a capture has been seen, has ended, and its frames have been emptied into the
    // file. The loop is capped at 5000 frames.
    for (int i = 0; i < 5000 && !(captured && !form.heat().capturing() && g_Heat_frames().count() == 0); ++i) {
      step();
      captured |= form.heat().capturing();
    }
    EXPECT_TRUE(captured);
    // The clock jumps 1100 ms with no frames before Heat finish is clicked.
    clock.mill += 1100;
    form.findChild<QPushButton*>(QStringLiteral("Command_finish"))->click();
    return path;
  }

  test::TempDir dir;
  std::shared_ptr<ScriptedPrompter> prompts = std::make_shared<ScriptedPrompter>();
  TestClock clock{20000, 36000000};
  // Declared after `dir`, since members are built in declaration order and `dir.file` needs `dir`
  // already built.
  std::string folder = dir.file("races");
};

TEST_F(IntegratedRoad, finished_heat_opens_for_review_and_a_box_click_reaches_the_file_and_the_results) {
  Form_Runora form;
  ASSERT_TRUE(form.Form_Load());
  // The live picture and the review share one frame display.
  EXPECT_EQ(form.findChildren<ReviewPictureBox*>().size(), 1);
  EXPECT_EQ(form.findChildren<QLabel*>(QStringLiteral("Label_heat_time")).size(), 1);
  // The path returned is the recording that Heat finish then reopens by itself.
  const std::string path = record_heat(form);
  ASSERT_FALSE(path.empty());

  // Opened by itself after the finish: the frames, the box buttons and the results window.
  ASSERT_TRUE(form.recording().File_open()) << prompts->last_text();
  EXPECT_EQ(form.findChild<QLineEdit*>(QStringLiteral("Text_filename"))->text().toStdString(), path);
  EXPECT_FALSE(form.result_board().panel()->isHidden());
  EXPECT_TRUE(form.result_board().results_window().isVisible());
  // The heat just recorded is read automatically in the background, for the results window's
  // provisional column.
  ASSERT_TRUE(form.result_board().auto_reading().wait_until_done(120'000));
  EXPECT_NE(form.result_board().auto_reading().view().reading, nullptr);
  ReviewSlider* slider = form.review().slider();
  // More than ten positions, so the middle one is a real frame inside the heat window.
  ASSERT_GT(slider->maximum(), 10);

  // Step to a frame in the middle of the heat window and click box 3 there.
  slider->setValue(slider->maximum() / 2);
  const std::int32_t shown = form.review().heat_elapsed();
  EXPECT_GT(shown, 0);
  // The heat clock beside the frame shows that frame's elapsed time, not the live clock.
  EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("Label_heat_time"))->text().toStdString(),
            Display_Mill_Time(shown, false));
  // Button index 2 sets box 3's time, as the reads of box 3 below check.
  form.findChild<QPushButton*>(QStringLiteral("Command_BOX_set_time_2"))->click();

  cls_VideoFile_handler on_disk;
  ASSERT_TRUE(on_disk.Open_File(path));
  EXPECT_EQ(on_disk.Runo_Heat_time(3, false), shown);
  // The stored frame number equals the slider position at the click.
  EXPECT_EQ(on_disk.Runo_heat_frame(3), slider->value());
  // The lines the recording was made with are the frame display's.
  EXPECT_EQ(on_disk.Runo_Goal_Finish(), form.review().goal_line_text(0));
  on_disk.Close_File();

  const auto& rows = form.result_board().results_window().rows();
  // The results window must hold a row for box 3 with the time just clicked.
  const auto row = std::find_if(rows.begin(), rows.end(), [](const RankedResultRow& r) { return r.box == 3; });
  ASSERT_NE(row, rows.end());
  EXPECT_EQ(row->time, shown);
  EXPECT_EQ(row->rank, 1);

  // Starting the camera again closes the review.
  clock.mill += 2000;
  form.findChild<QPushButton*>(QStringLiteral("Command_start_camera"))->click();
  EXPECT_FALSE(form.recording().File_open());
  EXPECT_TRUE(form.result_board().panel()->isHidden());
  EXPECT_TRUE(form.review().live_view());
  // The cameras are stopped before the form is destroyed at the end of the test.
  form.heat().Do_Stop_Cams();
}

TEST_F(IntegratedRoad, a_heat_recorded_with_a_race_card_carries_its_event_heat_and_dog_names) {
  EventDocument card;
  // A new race card, then its event, day, heat 3's name and six dog names.
  card.Create_Runora_Race_File("2024-05-01 10:00:00");
  card.Event_name("Spring Cup");
  card.Get_day("Sunday");
  card.Heat_Name(3, "Puppy Derby");
  // One name holds non-ASCII UTF-8 bytes. It is compared with `fromUtf8` in the window and as raw
  // bytes in the header.
  const char* dogs[] = {"Rapid Ruby", "Swift Rebel", "Zo\xC3\xAB", "Crafty Kate", "Lemon Dash", "Silver Arrow"};
  for (int box = 1; box <= 6; ++box) card.Reg_Dog_Name(3, box, dogs[box - 1]);
  std::filesystem::create_directories(globals().event_files_folder);
  // The card is written where the globals say event files live, and named from the event and the
  // day.
  const std::string card_path = globals().event_files_folder + "Spring CupSunday.xml";
  test::write_file(card_path, card.serialise());
  write_setting("Settings", "current_event_file", card_path);
  // With Heat_ID saved as 2, the selector starts at 2. One step up chooses heat 3, which names the
  // file and is saved back.
  write_setting("Settings", "Heat_ID", "2");

  std::string path;
  {
    Form_Runora form;
    ASSERT_TRUE(form.Form_Load());
    // Start-up loaded the race card: the event's name names the next heat.
    EXPECT_TRUE(form.event_side().event_file_valid());
    EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("Label_event"))->text(), QStringLiteral("Spring Cup"));
    EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("Label_heat_num"))->text(), QStringLiteral("2"));
    form.findChild<QSpinBox*>(QStringLiteral("UpDown_heat"))->stepUp();
    EXPECT_TRUE(form.event_side().heat_data_panel()->isVisibleTo(&form));
    EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("Label_dog_2"))->text(), QString::fromUtf8("Zo\xC3\xAB"));
    path = record_heat(form);
    ASSERT_FALSE(path.empty());
    EXPECT_FALSE(form.event_side().heat_data_panel()->isVisibleTo(&form)) << "the camera's start hides the panel";
  }
  EXPECT_EQ(std::filesystem::path(path).filename().string().rfind("Spring Cup_3_", 0), 0u) << path;
  cls_VideoFile_handler reader;
  ASSERT_TRUE(reader.Open_File(path));
  EXPECT_EQ(reader.Runo_event(), "Spring Cup");
  EXPECT_EQ(reader.Runo_Heat_ID(), "3");
  EXPECT_EQ(reader.Runo_Heat_Name(), "Puppy Derby");
  for (std::int16_t box = 1; box <= 6; ++box) EXPECT_EQ(reader.Runo_Dog_name(box), dogs[box - 1]) << box;
  EXPECT_EQ(read_setting("Settings", "Heat_ID", ""), "3");
}

TEST_F(IntegratedRoad, recording_on_the_command_line_opens_after_start_up_and_a_missing_one_is_ignored) {
  std::string path;
  {
    Form_Runora form;
    ASSERT_TRUE(form.Form_Load());
    path = record_heat(form);
    ASSERT_FALSE(path.empty());
  }
  {
    Form_Runora form;
    // Loading with a path opens that recording after start-up and puts its path in the window
    // title.
    ASSERT_TRUE(form.Form_Load(path));
    EXPECT_TRUE(form.recording().File_open());
    EXPECT_TRUE(form.windowTitle().contains(QString::fromStdString(path)));
    EXPECT_GT(form.review().slider()->maximum(), 10);
  }
  {
    // The prompt count is taken before the form starts, so any message about the missing file
    // would raise it.
    const std::size_t messages = prompts->texts().size();
    Form_Runora form;
    ASSERT_TRUE(form.Form_Load(dir.file("races/not there.xw3")));
    EXPECT_FALSE(form.recording().File_open());
    EXPECT_EQ(prompts->texts().size(), messages) << "a missing file is passed over in silence";
  }
}

TEST_F(IntegratedRoad, help_about_shows_program_libraries_and_machine_and_copies_it_all) {
  Form_Runora form;
  ASSERT_TRUE(form.Form_Load());
  QAction* about = form.main_menu().action(QStringLiteral("item_about"));
  ASSERT_NE(about, nullptr);
  ASSERT_TRUE(about->isEnabled());
  about->trigger();
  auto* window = form.findChild<QWidget*>(QStringLiteral("Form_about"));
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  const QString text = form.findChild<QPlainTextEdit*>(QStringLiteral("Text_about"))->toPlainText();
  const ProgramGlobals& g = globals();
  // Each part is checked as a substring, so the values after "built " or the library names do not
  // have to match exactly.
  for (const std::string& part :
       {std::string("Runora dog race timing\nVersion ") + g.version_text + ", built ",
        std::string("  Qt ") + qVersion(), std::string("  pugixml "), std::string("  libjpeg-turbo "),
        std::string("  libv4l2 "), std::string("  libgpiod "), std::string("  Board: Track simulator"),
        "  Computer name: " + g.computer_name, "  Processor: " + g.cpu_description, "  Memory: " + g.memory_text,
        "  Operating system: " + g.windows_version, "  Program folder: " + g.program_folder}) {
    EXPECT_TRUE(text.contains(QString::fromStdString(part))) << part << "\n" << text.toStdString();
  }
  EXPECT_FALSE(text.contains(QStringLiteral("version unknown")));
  // The clipboard is emptied first, so equality afterwards shows that the Copy button filled it.
  QApplication::clipboard()->clear();
  form.findChild<QPushButton*>(QStringLiteral("Command_copy"), Qt::FindChildrenRecursively)->click();
  EXPECT_EQ(QApplication::clipboard()->text(), text);
  form.findChild<QPushButton*>(QStringLiteral("Command_close"))->click();
  EXPECT_FALSE(window->isVisible());
  // Opened again: the same window.
  about->trigger();
  // Triggering About a second time reuses the window rather than adding another.
  EXPECT_EQ(form.findChildren<QWidget*>(QStringLiteral("Form_about")).size(), 1);
}

TEST_F(IntegratedRoad, visible_results_window_follows_the_main_window_into_the_task_bar_and_back) {
  Form_Runora form;
  ASSERT_TRUE(form.Form_Load());
  form.show();
  Form_Runo_Results& results = form.result_board().results_window();
  form.result_board().show_results_window();
  form.showMinimized();
  // Qt events are processed so the minimise reaches the results window before it is checked.
  QCoreApplication::processEvents();
  EXPECT_TRUE(results.isMinimized());
  form.showNormal();
  QCoreApplication::processEvents();
  EXPECT_FALSE(results.isMinimized());

  // A hidden results window stays hidden.
  results.hide();
  form.showMinimized();
  QCoreApplication::processEvents();
  EXPECT_FALSE(results.isVisible());
  form.showNormal();
}

TEST_F(IntegratedRoad, background_press_focuses_the_slider_and_the_click_ends_on_the_start_button) {
  Form_Runora form;
  ASSERT_TRUE(form.Form_Load());
  form.show();
  QCoreApplication::processEvents();  // the simulated board attaches: the start button is enabled
  // The form is made the active window so that focus can move in it.
  QApplication::setActiveWindow(&form);
  QWidget* background = form.centralWidget();
  // A point of the background right of the window's content.
  const QPoint empty(background->width() - 2, background->height() - 2);
  // The point must hit no child widget, so the press goes to the background itself.
  ASSERT_EQ(background->childAt(empty), nullptr);
  QTest::mousePress(background, Qt::LeftButton, {}, empty);
  // The press gives the slider focus, and the release then puts focus on the start button.
  EXPECT_TRUE(form.review().slider()->hasFocus());
  QTest::mouseRelease(background, Qt::LeftButton, {}, empty);
  EXPECT_TRUE(form.findChild<QPushButton*>(QStringLiteral("Command_start_heat"))->hasFocus());
}

}  // namespace
}  // namespace runora
