/*
 * Tests the capture displays through the main menu, as a user would. The fixture builds a main
 * window with its menu, a hidden running-rate label, an arm box that counts clears and refreshes,
 * and a capture channel that owns a fake component with one camera of three formats;
 * CaptureDisplays is wired to all of them. Frames come from the fake on demand, each after the
 * test clock is moved on, and are handed to the displays by hand, so every rate, counter and graph
 * column follows from the chosen spacing. Teardown removes the displays before the channel and the
 * window they refer to.
 */
#include "capture/capture_displays.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <QPrinter>

#include <filesystem>

#include "main_window/main_menu.h"
#include "capture/dib_picture_box.h"
#include "capture/frame_spacing_graph.h"
#include "capture/capture_hdmi.h"
#include "capture/form_hdmi_performance.h"
#include "capture/form_select_video.h"
#include "capture/form_timer.h"
#include "capture/picture_box_target.h"
#include "core/capture/display_fixtures.h"
#include "display_widget_fixture.h"
#include "infra/settings_store.h"

namespace runora {
namespace {

// The main window's running-arm box, as the channel and the displays see it.
class ArmBox final : public PictureBoxTarget {
 public:
  // The arm box is a 40x40 surface. Cls() counts each call and fills the surface white, while
  // Refresh() only counts, so tests can see how often the displays clear and redraw it.
  ArmBox() { picture.Create(40, 40); }
  cDIBSection& surface() override { return picture; }
  void Cls() override {
    ++cleared;
    picture.Fill_with_RGB(0xFFFFFF);
  }
  void Refresh() override { ++refreshed; }
  cDIBSection picture;
  int cleared = 0;
  int refreshed = 0;
};

class Displays : public test::DisplayUser {
 protected:
  void SetUp() override {
    DisplayUser::SetUp();
    main_window = std::make_unique<QMainWindow>();
    menu = build_main_menu(main_window->menuBar());
    rate_label = new QLabel(main_window.get());
    rate_label->setObjectName(QStringLiteral("Label_running_fps"));
    // The label starts hidden and empty, so a test can tell whether the displays ever touched it.
    rate_label->hide();
    // The third number sets the rate as 10,000,000 / n: 400000 gives 25 f/s, 200000 gives 50 f/s
    // and 1000000 gives 10 f/s, matching the 10/50 range the performance window shows.
    auto component = std::make_unique<FakeCaptureComponent>(std::vector<FakeCaptureSource>{
        {{"Finish Cam", "uvcvideo"},
         {test::format_of(64, 48, 400000), test::format_of(64, 48, 200000), test::format_of(32, 24, 1000000)}}});
    fake = component.get();
    channel = std::make_unique<cls_Capture_HDMI>(std::move(component));
    // The elapsed-time callback supplies what the timer window's Label_elapsed shows. The last
    // argument builds further fake components over several sources.
    displays = std::make_unique<CaptureDisplays>(
        menu, *channel,
        CaptureDisplays::MainWindowParts{main_window.get(), rate_label, &arm, [] { return QStringLiteral(" 00:12,34"); }},
        [] { return std::make_unique<FakeCaptureComponent>(test::several_sources()); });
  }
  void TearDown() override {
    // The displays go first because they refer to the channel, the menu and the window parts.
    displays.reset();
    channel.reset();
    main_window.reset();
    DisplayUser::TearDown();
  }

  // Restores the saved camera, runs it and feeds frames `spacing` ms apart on the test clock.
  void start_camera() {
    // friendlyname picks the source by its name, and videoproperty picks the format by index: 0 is
    // 64x48 at 25 f/s, 1 is the 50 f/s format.
    write_setting("capturesettings", "friendlyname", "Finish Cam");
    write_setting("capturesettings", "videoproperty", "0");
    ASSERT_TRUE(channel->Set_Source_from_Saved());
    channel->Capture_Run();
  }
  void frames(int count, std::int32_t spacing) {
    for (int i = 0; i < count; ++i) {
      // Each frame moves the test clock on by spacing ms before the fake delivers it, and then the
      // displays handle it; for example, 100 frames at 40 ms cover 4 s.
      clock.mill = mill_add(clock.mill, spacing);
      ASSERT_TRUE(fake->deliver_pattern_frame());
      displays->frame_received();
    }
  }
  QString perf_label(const char* name) const {
    // findChild's result is used unchecked, so name must belong to a label in the performance
    // window.
    return displays->performance().findChild<QLabel*>(name)->text();
  }

  std::unique_ptr<QMainWindow> main_window;
  MainMenu menu;
  QLabel* rate_label = nullptr;
  ArmBox arm;
  FakeCaptureComponent* fake = nullptr;
  std::unique_ptr<cls_Capture_HDMI> channel;
  std::unique_ptr<CaptureDisplays> displays;
};

TEST_F(Displays, menu_commands_are_enabled_and_the_restore_asks_the_frame_rate_box) {
  for (const char* name : {"item_Select_Video_Source", "item_HDMI_performance", "item_JPEG_Benchmark", "item_timer"}) {
    ASSERT_NE(menu.action(name), nullptr) << name;
    EXPECT_TRUE(menu.action(name)->isEnabled()) << name;
  }
  EXPECT_TRUE(menu.action("item_HDMI_performance")->isCheckable());
  EXPECT_FALSE(displays->select_video().isVisible());  // loaded hidden

  start_camera();
  // The limit is 25 because the limit box is ticked when the window is made, and the restore reads
  // that box.
  EXPECT_EQ(fake->frame_rate_limit(), 25);  // the box is ticked when the window is made
  displays->select_video().findChild<QCheckBox*>("Check_limit_fps")->setChecked(false);
  EXPECT_FALSE(displays->limit_fps_checked());

  menu.action("item_Select_Video_Source")->trigger();
  EXPECT_TRUE(displays->select_video().isVisible());
}

TEST_F(Displays, running_rate_label_blue_up_to_27_red_above_and_untouched_without_a_rate) {
  // Before any rate has been measured, the label stays hidden and empty.
  displays->Update_Running_Fps();  // no rate measured yet
  EXPECT_TRUE(rate_label->isHidden());
  EXPECT_EQ(rate_label->text(), "");

  start_camera();
  frames(100, 40);  // the first block of 50 frames only sets the channel's mark
  displays->Update_Running_Fps();
  EXPECT_FALSE(rate_label->isHidden());
  // The second block of 50 frames spans 50 * 40 = 2000 ms, giving 25 f/s, shown in blue since it
  // is at most 27.
  EXPECT_EQ(rate_label->text(), "25 f/s");
  EXPECT_EQ(rate_label->palette().color(QPalette::WindowText), QColor(Qt::blue));

  // 50 frames at 33 ms span 1650 ms: 50 / 1.65 = 30.3, shown as 30 and in red because it is above
  // 27.
  frames(50, 33);
  displays->Update_Running_Fps();
  EXPECT_EQ(rate_label->text(), "30 f/s");
  EXPECT_EQ(rate_label->palette().color(QPalette::WindowText), QColor(Qt::red));

  // A single clear empties the label, clears the arm box once and refreshes it once.
  displays->Clear_Running_arm();
  EXPECT_EQ(rate_label->text(), "");
  EXPECT_EQ(arm.cleared, 1);
  EXPECT_EQ(arm.refreshed, 1);

  displays->program_ending();
  frames(50, 40);
  displays->Update_Running_Fps();
  EXPECT_EQ(rate_label->text(), "");  // no updates while the program ends
}

TEST_F(Displays, running_rate_label_of_a_faster_camera_is_red_only_above_its_own_rate) {
  // The 50 f/s format chosen with "Limit capture to 25 fps" cleared: 50 is what it should deliver.
  displays->select_video().findChild<QCheckBox*>(QStringLiteral("Check_limit_fps"))->setChecked(false);
  write_setting("capturesettings", "friendlyname", "Finish Cam");
  write_setting("capturesettings", "videoproperty", "1");
  ASSERT_TRUE(channel->Set_Source_from_Saved());
  channel->Capture_Run();
  // 50 frames per 1000 ms give 50 f/s, not above what the chosen format should deliver, so the
  // label is blue.
  frames(100, 20);
  displays->Update_Running_Fps();
  EXPECT_EQ(rate_label->text(), "50 f/s");
  EXPECT_EQ(rate_label->palette().color(QPalette::WindowText), QColor(Qt::blue));
  // With the limit ticked the same 50 f/s means the limit does not hold.
  displays->select_video().findChild<QCheckBox*>(QStringLiteral("Check_limit_fps"))->setChecked(true);
  // With the limit ticked, the expected rate drops to 25, so the same 50 f/s turns red.
  displays->Update_Running_Fps();
  EXPECT_EQ(rate_label->palette().color(QPalette::WindowText), QColor(Qt::red));
}

TEST_F(Displays, performance_window_needs_an_active_source) {
  // No camera has been started, so a prompt appears and the check mark is taken off again.
  menu.action("item_HDMI_performance")->trigger();
  EXPECT_EQ(prompts->last_text(), "No active HDMI source!");
  EXPECT_FALSE(displays->performance().isVisible());
  EXPECT_FALSE(menu.action("item_HDMI_performance")->isChecked());
}

TEST_F(Displays, performance_window_texts_and_counters_from_the_frames) {
  globals().windows_version = "Debian GNU/Linux 12 (bookworm)";
  globals().cpu_bitness = "64";
  globals().os_bitness = "64";
  start_camera();
  frames(40, 40);  // frames 21 and 31 fix the spacing: 400 tenths of a ms
  menu.action("item_HDMI_performance")->trigger();
  Form_HDMI_performance& w = displays->performance();
  ASSERT_TRUE(w.isVisible());
  EXPECT_TRUE(menu.action("item_HDMI_performance")->isChecked());
  EXPECT_TRUE(w.windowTitle().startsWith(QStringLiteral("HDMI performance ")));
  // Shows the source name, then the running format as width*height/rate.
  EXPECT_EQ(perf_label("Label_prop"), "Finish Cam / 64*48/25");
  EXPECT_EQ(perf_label("Label_HDMI_dimensions"), "64*48, 25 fps");
  // The minimum and maximum are taken over the camera's three formats.
  EXPECT_EQ(perf_label("Label_min_max_fps"), "min max fps: 10/50");
  EXPECT_EQ(perf_label("Label_Windows_version"), "Debian GNU/Linux 12 (bookworm)\nCPU = 64 OS = 64");
  // Counting starts when the window opens; the 40 earlier frames are not counted.
  EXPECT_EQ(perf_label("Label_Frames_received"), "0");

  frames(250, 40);  // 10 s at 25 f/s
  EXPECT_EQ(perf_label("Label_Frames_received"), "250");
  // 10,000 ms at the fixed 40 ms spacing give 250 frames calculated and none lost.
  EXPECT_EQ(perf_label("Label_frames_Calculated"), "250");
  EXPECT_EQ(perf_label("Label_frames_lost"), "0");
  // The fake camera gives its frames no time stamps: they are stamped on arrival, and it says so.
  EXPECT_EQ(perf_label("Label_stamp_source"), "Time stamps: on arrival (the device gives no time stamps)");
  EXPECT_EQ(perf_label("Label_capture_losses"), "Dropped (window too slow): 0   Skipped (broken frames): 0");
  shot(&w, "form_hdmi_performance");
  // Each counter stands under the word of the heading that names it.
  const char* const columns[][2] = {{"Label_header_received", "Label_Frames_received"},
                                    {"Label_header_calculated", "Label_frames_Calculated"},
                                    {"Label_header_lost", "Label_frames_lost"}};
  for (const auto& c : columns) {
    SCOPED_TRACE(c[0]);
    const QLabel* heading = w.findChild<QLabel*>(c[0]);
    const QLabel* counter = w.findChild<QLabel*>(c[1]);
    ASSERT_NE(heading, nullptr);
    // mapTo gives each label's top-left corner in window coordinates, so an equal x puts the
    // counter right under its heading.
    EXPECT_EQ(heading->mapTo(&w, QPoint(0, 0)).x(), counter->mapTo(&w, QPoint(0, 0)).x());
    EXPECT_LT(heading->mapTo(&w, QPoint(0, 0)).y(), counter->mapTo(&w, QPoint(0, 0)).y());
  }

  // Clicking "lost" starts counting again; then 10 s at 20 f/s.
  QTest::mouseClick(w.findChild<QLabel*>("Label_frames_lost"), Qt::LeftButton);
  EXPECT_EQ(perf_label("Label_Frames_received"), "0");
  frames(200, 50);
  EXPECT_EQ(perf_label("Label_Frames_received"), "200");
  EXPECT_EQ(perf_label("Label_frames_Calculated"), "250");
  // Calculated stays 10,000 / 40 = 250 while 200 frames arrive, and lost is shown as received
  // minus calculated: 200 - 250 = -50.
  EXPECT_EQ(perf_label("Label_frames_lost"), "-50");

  // "Hide  Form" closes it and takes the check mark away; frames no longer count.
  w.findChild<QPushButton*>("Command_hide_form")->click();
  EXPECT_FALSE(w.isVisible());
  EXPECT_FALSE(menu.action("item_HDMI_performance")->isChecked());
  frames(5, 40);
  // The five frames after hiding are not counted, so the count stays at 200.
  EXPECT_EQ(w.counters().received(), 200);

  // The menu opens it again with fresh counters, and closes it the second time.
  menu.action("item_HDMI_performance")->trigger();
  EXPECT_TRUE(w.isVisible());
  // Reopening the window restarts the counters at 0.
  EXPECT_EQ(perf_label("Label_Frames_received"), "0");
  menu.action("item_HDMI_performance")->trigger();
  EXPECT_FALSE(w.isVisible());
  EXPECT_FALSE(menu.action("item_HDMI_performance")->isChecked());
}

TEST_F(Displays, jpeg_benchmark_reports_every_crop_size) {
  globals().computer_name = "TRACKPC";
  globals().cpu_description = "CPU= 6 2 core 2.9GHz";
  // The report is empty before the first run.
  EXPECT_EQ(displays->last_benchmark_report(), "");
  menu.action("item_JPEG_Benchmark")->trigger();
  ASSERT_EQ(prompts->shown.size(), 1U);
  const std::string& text = prompts->shown[0].text;
  EXPECT_EQ(text.rfind("JPG compression benchmark at: ", 0), 0U);
  // The test clock stands still: every size compresses "in 0 ms".
  EXPECT_NE(text.find("Computer name = TRACKPC\r\nCPU info: CPU= 6 2 core 2.9GHz \r\n"
                      "\r\n400*880 =  0ms\r\n600*1080 =  0ms\r\n576*720 =  0ms\r\n---Report end---"),
            std::string::npos)
      << text;
  // The shown text is kept as the last report.
  EXPECT_EQ(displays->last_benchmark_report(), text);
}

TEST_F(Displays, a_failed_benchmark_is_reported_and_the_last_complete_report_shown) {
  test::ReportRecorder reports;
  menu.action("item_JPEG_Benchmark")->trigger();
  const std::string first = displays->last_benchmark_report();
  ASSERT_FALSE(first.empty());
  // Renaming crop size item 1 makes the second run fail: one report with the handler's location is
  // recorded, and the prompt shows the first run's complete report instead.
  menu.action("item_crop_size_1")->setText(QStringLiteral("600x1080"));
  menu.action("item_JPEG_Benchmark")->trigger();
  ASSERT_EQ(reports.records.size(), 1U);
  EXPECT_EQ(reports.records[0].location, "item_JPEG_Benchmark_Click of Form Form_Runora");
  ASSERT_EQ(prompts->shown.size(), 2U);
  EXPECT_EQ(prompts->shown[1].text, first);
}

TEST_F(Displays, the_graph_scrolls_one_column_per_frame_with_the_spacing_as_height) {
  start_camera();
  frames(40, 40);
  menu.action("item_HDMI_performance")->trigger();
  frames(3, 40);
  frames(1, 60);
  auto* graph = displays->performance().findChild<DibPictureBox*>("Picture_Delta_Scroll");
  ASSERT_NE(graph, nullptr);
  const cDIBSection& s = graph->surface();
  // Counts the pixels of column x that are in the graph's bar colour.
  const auto bar_height = [&](std::int32_t x) {
    std::int32_t n = 0;
    for (std::int32_t y = 0; y < s.Height(); ++y) n += s.pixel(x, y) == FrameSpacingGraph::kBarColour ? 1 : 0;
    return n;
  };
  // The graph draws one column per frame, with the newest at the right: last is the 60 ms frame,
  // and last - 1 to last - 3 are the three 40 ms frames.
  const std::int32_t last = s.Width() - 1;
  EXPECT_EQ(bar_height(last), 60 - 2);      // 60 ms, less the 40 ms line it crosses
  EXPECT_EQ(bar_height(last - 1), 40 - 1);  // its top pixel lies under the 40 ms line
  EXPECT_EQ(bar_height(last - 3), 40 - 1);
  EXPECT_EQ(bar_height(last - 4), 0);       // before the window opened
}

TEST_F(Displays, print_form_prints_the_window_or_says_it_cannot) {
  const std::string pdf = dir.file("performance.pdf");
  // The factory gives the window a printer that writes this PDF file.
  Form_HDMI_performance printing(nullptr, [&pdf] {
    auto printer = std::make_unique<QPrinter>();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString(pdf));
    return printer;
  });
  printing.show();
  printing.findChild<QPushButton*>("Command_print_form")->click();
  EXPECT_TRUE(prompts->shown.empty());
  // A file of more than 1000 bytes, with no prompt shown, means the page was printed.
  EXPECT_GT(std::filesystem::file_size(pdf), 1000U);

  // A factory that returns no printer makes printing report the printer error.
  Form_HDMI_performance no_printer(nullptr, [] { return std::unique_ptr<QPrinter>(); });
  no_printer.findChild<QAction*>("item_Print_Form")->trigger();
  EXPECT_EQ(prompts->last_text(), "Sorry can't print this time....\r\nWindows reports Printer error!");
}

TEST_F(Displays, timer_window_shows_time_arm_and_heat_clock) {
  menu.action("item_timer")->trigger();
  Form_timer& w = displays->timer_window();
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.windowTitle(), "Form1");
  w.Timer1_Timer();
  // The time comes from the test clock, as hours:minutes:seconds,hundredths.
  EXPECT_EQ(w.findChild<QLabel*>("Label_time")->text(), " 14:05:09,37");
  // The elapsed time is the one returned by the callback given in SetUp.
  EXPECT_EQ(w.findChild<QLabel*>("Label_elapsed")->text(), " 00:12,34");
  shot(&w, "form_timer");
  // The second trigger hides the window and stops its timer.
  menu.action("item_timer")->trigger();
  EXPECT_FALSE(w.isVisible());
  EXPECT_FALSE(w.timer_running());
}

}  // namespace
}  // namespace runora
