// Operator sequences against the real main window with the track simulator as camera and board:
// the commands and board inputs a busy operator gives in an order the happy path does not, each
// followed by what must then hold on disk — which recording holds which frames and which start,
// which results are intact, where "Open last heat" leads. Time is a test clock stepped frame by
// frame; every message and question goes to the scripted prompter.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "board/sim_board.h"
#include "capture/capture_hdmi.h"
#include "capture/device_capture_component.h"
#include "capture/frame_buffer_pool.h"
#include "capture/heat_frames.h"
#include "capture/sim_camera_device.h"
#include "infra/init_globals.h"
#include "infra/program_globals.h"
#include "infra/settings_store.h"
#include "main_window/form_runora.h"
#include "main_window/heat/heat_lifecycle.h"
#include "main_window/recordings/recording_browser.h"
#include "main_window/results/result_board.h"
#include "main_window/review/frame_review.h"
#include "main_window/review/review_picture_box.h"
#include "main_window/review/review_slider.h"
#include "main_window/start_switch/start_switch.h"
#include "platform/clock.h"
#include "platform/scripted_prompter.h"
#include "recording/synthetic_frames.h"
#include "recording/video_file_handler.h"
#include "sim/shared_track_simulator.h"
#include "support/temp_dir.h"
#include "support/tool_run.h"
#include "timing/display_mill_time.h"
#include "timing/frame_elapsed.h"

namespace runora {
namespace {

// Formats of the simulated camera ("videoproperty"): small ones keep a row quick.
constexpr int kFormat720x576At25Interlaced = 3;
constexpr int kFormat1280x720At50 = 2;

// What a recording on disk holds.
struct OnDisk {
  bool opened = false;
  std::int32_t frames = 0;
  std::int32_t start_pc_mill = 0;
  std::int16_t fps = 0;
  bool interlaced = false;
  std::int16_t width = 0;
  std::int16_t height = 0;
  std::string heat_id;
  std::vector<std::int32_t> stamps;      // capture_mill of every frame
  std::int32_t frames_without_picture = 0;
};

OnDisk read_on_disk(const std::string& path) {
  OnDisk d;
  cls_VideoFile_handler r;
  if (!r.Open_File(path)) return d;
  d.opened = true;
  d.frames = r.Num_Frames();
  d.start_pc_mill = r.Runo_start_PC_mill();
  d.fps = r.Measured_fps();
  d.interlaced = r.RGB_interlaced();
  d.width = r.Width();
  d.height = r.Height();
  d.heat_id = r.Runo_Heat_ID();
  for (std::int32_t f = 1; f <= d.frames; ++f) {
    r.Read_RGB_sample(f, false);
    d.stamps.push_back(r.Timestamp_long());
    if (r.XW3_JPEG_Size() <= 0) ++d.frames_without_picture;
  }
  r.Close_File();
  return d;
}

std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class OperatorSequences;

// One row: the sequence the operator plays, then what must hold.
struct SequenceCase {
  const char* name;
  std::function<void(OperatorSequences&)> arrange_settings;  // before the window starts
  std::function<void(OperatorSequences&)> play_and_check;
};

void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }

class OperatorSequences : public ::testing::TestWithParam<SequenceCase> {
 public:
  void SetUp() override {
    install_prompter(prompts);
    ::setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    reset_globals_for_tests();
    Init_Globals();
    install_test_clock(&clock);
    std::filesystem::create_directories(folder);
    write_setting("Settings", "save_folder", folder);
    write_setting("capturesettings", "friendlyname", "Runora Track Simulator");
    write_setting("capturesettings", "videoproperty", std::to_string(kFormat720x576At25Interlaced));
    shared_track_simulator().reset_race();
    shared_track_simulator().set_race_length_m(60);
    if (GetParam().arrange_settings) GetParam().arrange_settings(*this);
    form = std::make_unique<Form_Runora>();
    ASSERT_TRUE(form->Form_Load());
    QCoreApplication::processEvents();  // the simulated board attaches
    board = dynamic_cast<SimBoard*>(form->start_switch().board());
    ASSERT_NE(board, nullptr);
  }

  void TearDown() override {
    form.reset();
    shared_track_simulator().reset_race();
    g_Heat_frames().clear();
    install_test_clock(nullptr);
    ::unsetenv("XDG_DATA_HOME");
    reset_globals_for_tests();
    install_prompter(nullptr);
  }

  // ---- the operator's hands ----

  void click(const char* button) {
    auto* b = form->findChild<QPushButton*>(QString::fromLatin1(button));
    ASSERT_NE(b, nullptr) << button;
    b->click();
  }
  void menu(const char* item) {
    QAction* a = form->main_menu().action(QString::fromLatin1(item));
    ASSERT_NE(a, nullptr) << item;
    a->trigger();
  }
  // The next question is answered so.
  void answer(Answer a) { prompts->answers.push_back(a); }
  // The open dialog, when it shows, is given this path.
  void choose_in_open_dialog(const std::string& path) {
    QTimer::singleShot(0, [path] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && dialog->isVisible()) {
          dialog->selectFile(QString::fromStdString(path));
          QMetaObject::invokeMethod(dialog, "accept");
        }
      }
    });
  }
  void untick_rate_limit() {
    auto* limit = form->findChild<QCheckBox*>(QStringLiteral("Check_limit_fps"));
    ASSERT_NE(limit, nullptr);
    limit->setChecked(false);
  }

  SimCameraDevice* camera() {
    auto& component = dynamic_cast<DeviceCaptureComponent&>(form->channel().component());
    return dynamic_cast<SimCameraDevice*>(component.device());
  }
  // Lets `n` frames of the running camera arrive (time passes by one frame each even when the
  // camera is stopped) with the board polled after each.
  void frames(int n) {
    for (int i = 0; i < n; ++i) step();
  }
  void step() {
    SimCameraDevice* cam = camera();
    const int frame_ms = cam ? cam->frame_interval_ms() : 40;
    clock.mill += frame_ms;
    clock.local_mill += frame_ms;
    if (cam) cam->deliver_frame();
    board->poll();
    QCoreApplication::processEvents();
  }
  // Long enough after the last click of a debounced button (and for the rate to be measured).
  void wait_ms(int ms) {
    const std::int32_t until = mill_add(clock.mill, ms);
    while (mill_diff(until, clock.mill) > 0) step();
  }
  void start_camera_and_measure_rate() {
    click("Command_start_camera");
    frames(110);
  }
  // The boxes open: the start switch closes for a moment.
  void race() {
    shared_track_simulator().start_switch(true);
    frames(3);
    shared_track_simulator().start_switch(false);
  }
  void until_capturing() {
    for (int i = 0; i < 2000 && !form->heat().capturing(); ++i) step();
    ASSERT_TRUE(form->heat().capturing()) << "the capture contact closed";
  }
  // Until the capture contact has opened and the heat window is in the recording.
  void until_heat_window_in() {
    until_capturing();
    for (int i = 0; i < 3000 && form->heat().capturing(); ++i) step();
    ASSERT_FALSE(form->heat().capturing());
  }
  // Until the simulated race is over (the dogs past, the capture contact open again).
  void until_race_over() {
    for (int i = 0; i < 5000 && !shared_track_simulator().race_over(clock.mill); ++i) step();
  }
  // A whole heat: camera, file, race, heat window, finish. Returns the recording's path.
  std::string record_heat() {
    start_camera_and_measure_rate();
    click("Command_initiate_file");
    const std::string path = form->heat().current_file();
    EXPECT_FALSE(path.empty()) << prompts->last_text();
    race();
    until_heat_window_in();
    click("Command_finish");
    return path;
  }

  // A recorded heat made without the camera: `frames` synthetic frames 1000 / fps ms apart.
  std::string heat_on_disk(const std::string& name, const std::string& heat_id, std::int16_t fps, bool interlaced,
                           std::int32_t width = 160, std::int32_t height = 120, std::int32_t frame_count = 20) {
    const std::string path = dir.file(name);
    cls_VideoFile_handler w;
    w.File_name(path);
    w.Cropped_X(width);
    w.Cropped_Y(height);
    w.RGB_interlaced(interlaced);
    w.Initiate_XW3_File(path);
    w.Running_Fps(fps);
    w.Runo_event("Spring Cup");
    w.Runo_Heat_ID(heat_id);
    w.Runo_Heat_Name("Heat " + heat_id);
    w.Runo_start_PC_mill(500000);
    w.Write_XML_Header();
    w.Close_File();
    HeatFrames window;
    add_synthetic_frames(window, {width, height, interlaced}, frame_count, fps, 510000, 36000000);
    std::swap(window, g_Heat_frames());
    w.Append_Heat_Window();
    std::swap(window, g_Heat_frames());
    return path;
  }

  std::vector<std::string> recordings_in_folder() const {
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator(folder)) found.push_back(e.path().string());
    std::sort(found.begin(), found.end());
    return found;
  }
  bool saw_text_containing(const std::string& part) const {
    for (const std::string& t : prompts->texts())
      if (t.find(part) != std::string::npos) return true;
    return false;
  }
  QString heat_clock() const { return form->findChild<QLabel*>(QStringLiteral("Label_heat_time"))->text(); }

  test::TempDir dir;
  std::shared_ptr<ScriptedPrompter> prompts = std::make_shared<ScriptedPrompter>();
  TestClock clock{20000, 36000000};
  std::string folder = dir.file("races");
  std::unique_ptr<Form_Runora> form;
  SimBoard* board = nullptr;
};

TEST_P(OperatorSequences, keep_every_heat_in_its_own_file) { GetParam().play_and_check(*this); }

// ---- the rows ------------------------------------------------------------------------------

// Every frame of the heat lies after its start and in order.
void expect_heat_window_after_start(const OnDisk& d, std::int32_t start) {
  ASSERT_GT(d.frames, 10);
  EXPECT_EQ(d.start_pc_mill, start);
  std::int32_t previous = start;
  for (std::size_t i = 0; i < d.stamps.size(); ++i) {
    EXPECT_GT(mill_diff(d.stamps[i], start), 0) << "frame " << i + 1 << " lies before the heat start";
    EXPECT_GE(mill_diff(d.stamps[i], previous), 0) << "frame " << i + 1;
    previous = d.stamps[i];
  }
}

// 1. Looking at the last heat between "Initiate file" and the race.
void review_between_initiate_and_race(OperatorSequences& t) {
  const std::string heat1 = t.heat_on_disk("heat1.xw3", "1", 25, true);
  write_setting("Settings", "last_file", heat1);
  const std::string heat1_before = file_bytes(heat1);
  t.start_camera_and_measure_rate();
  t.click("Command_initiate_file");
  const std::string heat2 = t.form->heat().current_file();
  ASSERT_FALSE(heat2.empty());
  t.menu("item_last_heat");
  EXPECT_TRUE(t.saw_text_containing("Heat finish")) << "the operator is told why the review waits";
  EXPECT_FALSE(t.form->recording().File_open());
  t.race();
  t.until_heat_window_in();
  const std::int32_t start = t.form->heat().heat_start();
  t.click("Command_finish");
  expect_heat_window_after_start(read_on_disk(heat2), start);
  EXPECT_EQ(file_bytes(heat1), heat1_before) << "the reviewed heat is untouched";
}

// 2. A command that ends the heat or stops the camera while the capture contact is still closed.
void end_while_capturing(OperatorSequences& t, const std::function<void(OperatorSequences&)>& command) {
  t.start_camera_and_measure_rate();
  t.click("Command_initiate_file");
  const std::string path = t.form->heat().current_file();
  t.race();
  t.until_capturing();
  t.frames(15);
  const std::int32_t start = t.form->heat().heat_start();
  const std::int32_t held = g_Heat_frames().count();
  ASSERT_GE(held, 15);
  command(t);
  t.until_race_over();
  const OnDisk d = read_on_disk(path);
  EXPECT_GE(d.frames, held) << "the frames captured before the command are in the recording";
  expect_heat_window_after_start(d, start);
  EXPECT_EQ(g_Heat_frames().count(), 0);
}

// 3. The crop size changed while the camera runs, before and during a heat.
void crop_changed_while_camera_runs(OperatorSequences& t) {
  t.start_camera_and_measure_rate();
  t.menu("item_crop_size_1");  // 600*1080, no heat yet: the camera takes it at once
  t.frames(5);
  t.click("Command_initiate_file");
  const std::string path = t.form->heat().current_file();
  t.menu("item_crop_size_2");  // 576*720 during the heat: refused
  EXPECT_TRUE(t.saw_text_containing("Heat finish"));
  t.race();
  t.until_heat_window_in();
  t.click("Command_finish");
  const OnDisk d = read_on_disk(path);
  EXPECT_EQ(d.width, 600);
  EXPECT_EQ(d.height, 1080);
  ASSERT_GT(d.frames, 10);
  EXPECT_EQ(d.frames_without_picture, 0);
  EXPECT_EQ(read_setting("Settings", "lastcrop", ""), "600*1080");
}

// 4. "Initiate file" again while the heat runs.
void initiate_during_running_heat(OperatorSequences& t) {
  t.start_camera_and_measure_rate();
  t.click("Command_initiate_file");
  const std::string path = t.form->heat().current_file();
  t.race();
  t.frames(10);
  t.wait_ms(1100);  // a new second, a new file name
  t.click("Command_initiate_file");
  EXPECT_TRUE(t.saw_text_containing("Heat finish"));
  EXPECT_EQ(t.form->heat().current_file(), path);
  t.until_heat_window_in();
  const std::int32_t start = t.form->heat().heat_start();
  t.click("Command_finish");
  EXPECT_EQ(t.recordings_in_folder(), std::vector<std::string>{path});
  expect_heat_window_after_start(read_on_disk(path), start);
}

// 5. Escape during the heat window, then the heat run again into the same file.
void abort_during_capture_then_rerun(OperatorSequences& t) {
  t.start_camera_and_measure_rate();
  t.click("Command_initiate_file");
  const std::string path = t.form->heat().current_file();
  t.race();
  t.until_capturing();
  t.frames(10);
  t.answer(Answer::Ok);
  QTest::keyPress(t.form.get(), Qt::Key_Escape);
  t.frames(1);
  QTest::keyRelease(t.form.get(), Qt::Key_Escape);
  ASSERT_EQ(t.form->heat().heat_start(), 0) << "aborted";
  t.until_race_over();
  t.wait_ms(1100);
  t.race();  // the re-run: a new start into the same file
  const std::int32_t rerun_start = t.form->heat().heat_start();
  ASSERT_NE(rerun_start, 0);
  t.until_heat_window_in();
  t.click("Command_finish");
  expect_heat_window_after_start(read_on_disk(path), rerun_start);
}

// 6. "Automatically initiate file on start signal" before the camera's rate is measured.
void auto_initiate_before_rate_is_measured(OperatorSequences& t) {
  t.untick_rate_limit();
  t.click("Command_start_camera");
  t.frames(20);
  ASSERT_EQ(t.form->channel().Running_Fps(), 0);
  t.race();
  const std::string path = t.form->heat().current_file();
  ASSERT_FALSE(path.empty());
  t.until_heat_window_in();
  t.click("Command_finish");
  const OnDisk d = read_on_disk(path);
  EXPECT_EQ(d.fps, 50);
  EXPECT_FALSE(d.interlaced) << "a 50 fps camera's frames are whole pictures";
  t.menu("item_last_heat");
  ASSERT_TRUE(t.form->recording().File_open());
  EXPECT_FALSE(t.form->review().field_display());
  EXPECT_EQ(t.form->review().slider()->maximum(), d.frames);
}

// 7. "Heat finish" clicked twice.
void second_heat_finish(OperatorSequences& t) {
  const std::string path = t.record_heat();
  t.click("Command_finish");
  EXPECT_EQ(read_setting("Settings", "last_file", ""), path);
  t.menu("item_last_heat");
  EXPECT_TRUE(t.form->recording().File_open());
  EXPECT_EQ(t.form->recording().File_name(), path);
}

// 8. Opening a recording while a heat runs: asked, and the clock beside the frame is the frame's.
void open_recording_while_heat_runs(OperatorSequences& t, Answer reply) {
  const std::string heat1 = t.heat_on_disk("heat1.xw3", "1", 25, true);
  t.start_camera_and_measure_rate();
  t.click("Command_initiate_file");
  const std::string heat2 = t.form->heat().current_file();
  t.race();
  t.frames(5);
  const std::int32_t start = t.form->heat().heat_start();
  t.answer(reply);
  t.choose_in_open_dialog(heat1);
  t.menu("item_open_file");
  EXPECT_TRUE(t.saw_text_containing("heat is running")) << "asked before the heat ends";
  if (reply == Answer::Ok) {
    ASSERT_TRUE(t.form->recording().File_open());
    t.frames(10);  // the heat clock's timer has had its turns
    EXPECT_EQ(t.heat_clock().toStdString(), Display_Mill_Time(t.form->review().heat_elapsed(), false));
    EXPECT_EQ(read_setting("Settings", "last_file", ""), heat2);
    EXPECT_EQ(read_on_disk(heat2).start_pc_mill, start);
  } else {
    EXPECT_FALSE(t.form->recording().File_open());
    t.until_heat_window_in();
    t.click("Command_finish");
    expect_heat_window_after_start(read_on_disk(heat2), start);
  }
}

// 9. The slider position timed by the window and by `runora-xw3 click` is one picture.
void fifty_fps_click_agrees_with_window(OperatorSequences& t) {
  write_setting("Settings", "open_after_finish", "1");
  t.untick_rate_limit();
  const std::string path = t.record_heat();
  ASSERT_TRUE(t.form->recording().File_open());
  EXPECT_FALSE(t.form->recording().RGB_interlaced()) << "written as the review reads it";
  ReviewSlider* slider = t.form->review().slider();
  EXPECT_EQ(slider->maximum(), t.form->recording().Num_Frames());
  const int position = std::min(slider->maximum(), 30);
  slider->setValue(position);
  const std::int32_t shown = t.form->review().heat_elapsed();
  const std::string copy = t.dir.file("copy.xw3");
  std::filesystem::copy_file(path, copy);
  const test::ToolRun tool = test::run_tool(RUNORA_XW3_TOOL, "click " + copy + " 1 " + std::to_string(position), t.dir);
  ASSERT_EQ(tool.status, 0) << tool.err;
  EXPECT_EQ(tool.out, Display_Mill_Time(shown, true) + "\n");
  cls_VideoFile_handler stored;
  ASSERT_TRUE(stored.Open_File(copy));
  EXPECT_EQ(stored.Runo_Heat_time(1, false), shown);
}

void forty_fps_recording_reaches_every_frame(OperatorSequences& t) {
  const std::string heat = t.heat_on_disk("forty.xw3", "1", 40, false);
  write_setting("Settings", "last_file", heat);
  t.menu("item_last_heat");
  ASSERT_TRUE(t.form->recording().File_open());
  ReviewSlider* slider = t.form->review().slider();
  EXPECT_EQ(slider->maximum(), 20) << "one position per frame";
  slider->setValue(20);
  EXPECT_EQ(t.form->recording().Displayed_Frame(), 20);
  // Frames 25 ms apart from 10 s after the start; + 2 ms as the review adds.
  EXPECT_EQ(t.form->review().heat_elapsed(), 10000 + 19 * 25 + 2);
}

// 10. After a review the next file is named after the heat the selector shows.
void heat_number_after_review(OperatorSequences& t) {
  const std::string heat1 = t.heat_on_disk("heat1.xw3", "1", 25, true);
  write_setting("Settings", "last_file", heat1);
  t.form->findChild<QSpinBox*>(QStringLiteral("UpDown_heat"))->setValue(2);
  t.menu("item_last_heat");
  ASSERT_TRUE(t.form->recording().File_open());
  t.start_camera_and_measure_rate();
  EXPECT_EQ(t.form->findChild<QLabel*>(QStringLiteral("Label_heat_num"))->text(), QStringLiteral("2"));
  t.click("Command_initiate_file");
  const std::string path = t.form->heat().current_file();
  EXPECT_NE(std::filesystem::path(path).filename().string().find("_2_"), std::string::npos) << path;
}

// 11. "Start camera" on a machine where no source was ever chosen, and with a saved one gone.
void first_start_without_saved_source(OperatorSequences& t) {
  t.click("Command_start_camera");
  EXPECT_TRUE(t.prompts->texts().empty()) << t.prompts->last_text();
  EXPECT_EQ(read_setting("capturesettings", "friendlyname", ""), t.form->channel().Current_FriendlyName());
  EXPECT_FALSE(t.form->channel().Current_FriendlyName().empty());
  EXPECT_NE(read_setting("capturesettings", "videoproperty", "N/A"), "N/A");
  if (t.camera() == nullptr) return;  // a real camera is attached to this machine and came first
  t.frames(110);
  t.click("Command_initiate_file");
  EXPECT_FALSE(t.form->heat().current_file().empty()) << "the camera runs";
}

void saved_source_gone(OperatorSequences& t) {
  t.click("Command_start_camera");
  EXPECT_TRUE(t.prompts->saw("Could not find the saved Video source! Please re-select Video source!"));
  EXPECT_EQ(read_setting("capturesettings", "friendlyname", ""), "Old capture stick");
}

// 12. "Exit" (Ctrl+X) and "Open last heat" (Ctrl+L) while the heat runs, answered Cancel.
void command_during_running_heat_cancelled(OperatorSequences& t, const char* command) {
  t.start_camera_and_measure_rate();
  t.click("Command_initiate_file");
  const std::string path = t.form->heat().current_file();
  t.race();
  t.frames(5);
  const std::int32_t start = t.form->heat().heat_start();
  t.answer(Answer::Cancel);
  t.menu(command);
  ASSERT_FALSE(t.prompts->shown.empty()) << "asked before the heat ends";
  EXPECT_EQ(t.prompts->shown.back().kind, "ok_cancel");
  EXPECT_EQ(t.form->heat().heat_start(), start) << "the heat runs on";
  t.until_heat_window_in();
  t.click("Command_finish");
  expect_heat_window_after_start(read_on_disk(path), start);
}

// 13. A corrupt file chosen while a recording is open.
void failed_open_closes_visibly(OperatorSequences& t) {
  const std::string heat1 = t.heat_on_disk("heat1.xw3", "1", 25, true);
  write_setting("Settings", "last_file", heat1);
  t.menu("item_last_heat");
  ASSERT_TRUE(t.form->recording().File_open());
  const std::string heat1_before = file_bytes(heat1);
  const std::string corrupt = t.dir.file("corrupt.xw3");
  std::ofstream(corrupt, std::ios::binary) << std::string(200, 'x');
  t.choose_in_open_dialog(corrupt);
  t.menu("item_open_file");
  EXPECT_TRUE(t.prompts->saw("File open failed"));
  EXPECT_TRUE(t.form->result_board().panel()->isHidden()) << "no box buttons for a recording that is not open";
  EXPECT_TRUE(t.form->findChild<QLineEdit*>(QStringLiteral("Text_filename"))->text().isEmpty());
  EXPECT_FALSE(t.form->windowTitle().contains(QString::fromStdString(heat1)));
  EXPECT_EQ(file_bytes(heat1), heat1_before);
}

// 14. "Crop size" while a recording is open for review.
void crop_during_review(OperatorSequences& t) {
  const std::string heat1 = t.heat_on_disk("heat1.xw3", "1", 25, true, 320, 240);
  write_setting("Settings", "last_file", heat1);
  t.menu("item_last_heat");
  ASSERT_TRUE(t.form->recording().File_open());
  const QSize shown = t.form->review().picture_box()->size();
  t.menu("item_crop_size_1");  // 600*1080
  EXPECT_EQ(t.form->review().picture_box()->size(), shown) << "the open recording keeps its own size";
  EXPECT_EQ(read_setting("Settings", "lastcrop", ""), "600*1080");
  t.start_camera_and_measure_rate();  // closes the review; the camera takes the new crop
  EXPECT_EQ(t.form->channel().RGB_width(), 600);
  EXPECT_EQ(t.form->channel().RGB_height(), 1080);
  t.click("Command_initiate_file");
  const std::string path = t.form->heat().current_file();
  t.race();
  t.until_heat_window_in();
  t.click("Command_finish");
  const OnDisk d = read_on_disk(path);
  EXPECT_EQ(d.width, 600);
  EXPECT_EQ(d.frames_without_picture, 0);
}

// 15. The pixel buffers of the heat window after the heat.
void frame_buffers_after_heat(OperatorSequences& t) {
  t.start_camera_and_measure_rate();
  t.click("Command_initiate_file");
  const std::string path = t.form->heat().current_file();
  t.race();
  t.until_heat_window_in();
  const OnDisk d = read_on_disk(path);
  const std::size_t frame_bytes = static_cast<std::size_t>(t.form->channel().Crop_DIB().SizeImage());
  EXPECT_LE(FrameBufferPool::instance().cached_bytes(), static_cast<std::size_t>(d.frames) * frame_bytes)
      << "no more kept than the next heat window can use";
  t.click("Command_finish");
  EXPECT_EQ(FrameBufferPool::instance().cached_bytes(), 0u) << "given back when the camera stops";
  EXPECT_GT(read_on_disk(path).frames, 10);
}

INSTANTIATE_TEST_SUITE_P(
    Hazards, OperatorSequences,
    ::testing::Values(
        SequenceCase{"H01_ReviewBetweenInitiateAndRace", nullptr, review_between_initiate_and_race},
        SequenceCase{"H02_FinishWhileCapturing", nullptr,
                     [](OperatorSequences& t) { end_while_capturing(t, [](OperatorSequences& s) { s.click("Command_finish"); }); }},
        SequenceCase{"H02_StopCameraWhileCapturing", nullptr,
                     [](OperatorSequences& t) {
                       end_while_capturing(t, [](OperatorSequences& s) { s.click("Command_start_camera"); });
                     }},
        SequenceCase{"H02_OpenLastHeatWhileCapturing", nullptr,
                     [](OperatorSequences& t) {
                       end_while_capturing(t, [](OperatorSequences& s) {
                         s.answer(Answer::Ok);
                         s.menu("item_last_heat");
                         EXPECT_TRUE(s.form->recording().File_open()) << s.prompts->last_text();
                       });
                     }},
        SequenceCase{"H03_CropChangedWhileCameraRuns", nullptr, crop_changed_while_camera_runs},
        SequenceCase{"H04_InitiateDuringRunningHeat", nullptr, initiate_during_running_heat},
        SequenceCase{"H05_AbortDuringCaptureThenRerun", nullptr, abort_during_capture_then_rerun},
        SequenceCase{"H06_AutoInitiateBeforeRateIsMeasured",
                     [](OperatorSequences&) {
                       write_setting("Settings", "auto_init", "1");
                       write_setting("capturesettings", "videoproperty", std::to_string(kFormat1280x720At50));
                     },
                     auto_initiate_before_rate_is_measured},
        SequenceCase{"H07_SecondHeatFinish", nullptr, second_heat_finish},
        SequenceCase{"H08_OpenRecordingWhileHeatRuns", nullptr,
                     [](OperatorSequences& t) { open_recording_while_heat_runs(t, Answer::Ok); }},
        SequenceCase{"H08_OpenRecordingWhileHeatRunsCancelled", nullptr,
                     [](OperatorSequences& t) { open_recording_while_heat_runs(t, Answer::Cancel); }},
        SequenceCase{"H09_FiftyFpsClickAgreesWithWindow",
                     [](OperatorSequences&) {
                       write_setting("capturesettings", "videoproperty", std::to_string(kFormat1280x720At50));
                     },
                     fifty_fps_click_agrees_with_window},
        SequenceCase{"H09_FortyFpsRecordingReachesEveryFrame", nullptr, forty_fps_recording_reaches_every_frame},
        SequenceCase{"H10_HeatNumberAfterReview", nullptr, heat_number_after_review},
        SequenceCase{"H11_FirstStartWithoutSavedSource",
                     [](OperatorSequences&) {
                       write_setting("capturesettings", "friendlyname", "");
                       write_setting("capturesettings", "videoproperty", "");
                     },
                     first_start_without_saved_source},
        SequenceCase{"H11_SavedSourceGone",
                     [](OperatorSequences&) { write_setting("capturesettings", "friendlyname", "Old capture stick"); },
                     saved_source_gone},
        SequenceCase{"H12_ExitDuringRunningHeatCancelled", nullptr,
                     [](OperatorSequences& t) { command_during_running_heat_cancelled(t, "item_Exit"); }},
        SequenceCase{"H12_OpenLastHeatDuringRunningHeatCancelled", nullptr,
                     [](OperatorSequences& t) { command_during_running_heat_cancelled(t, "item_last_heat"); }},
        SequenceCase{"H13_FailedOpenClosesVisibly", nullptr, failed_open_closes_visibly},
        SequenceCase{"H14_CropDuringReview", nullptr, crop_during_review},
        SequenceCase{"H15_FrameBuffersAfterHeat", nullptr, frame_buffers_after_heat}),
    [](const ::testing::TestParamInfo<SequenceCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace runora
