/*
 * Builds the HeatLifecycle fixture. ScriptedCamera implements HeatCamera by adding a generated
 * frame to the global heat frame store on each Store_HDMI_Buffer call and recording what it is
 * asked to draw. ScriptedHost implements HeatHost with public fields the test sets. SetUp
 * redirects the data folder, resets and reinitialises the globals, installs the clock and trace
 * sink, and creates the named widgets HeatLifecycle expects before constructing it. TearDown
 * destroys the lifecycle first, then clears the frame store and removes the installed hooks.
 */
#pragma once
// The heat road on its own: real widgets and recording object, a scripted camera that hands out
// small frames on demand, and a host whose answers the test sets. Time is a test clock; every
// message, question and beep goes to a scripted prompter; trace lines are collected.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "main_window/heat/heat_camera.h"
#include "main_window/heat/frm_progress.h"
#include "main_window/heat/heat_host.h"
#include "main_window/heat/heat_lifecycle.h"
#include "main_window/startup/capture_folder.h"
#include "capture/dib_picture_box.h"
#include "capture/heat_frames.h"
#include "infra/init_globals.h"
#include "infra/program_globals.h"
#include "infra/settings_store.h"
#include "infra/trace.h"
#include "platform/clock.h"
#include "platform/scripted_prompter.h"
#include "recording/video_file_handler.h"
#include "support/temp_dir.h"

namespace runora::test {

class ScriptedCamera final : public HeatCamera {
 public:
  // 64 by 48 matches the host's crop and the "64*48" property strings.
  static constexpr int kW = 64, kH = 48;
  bool SourcePropFound() const override { return true; }
  bool Set_Source_from_Saved() override { return true; }
  void set_HDMI_Crop(std::int16_t, std::int16_t) override {}
  void MaxFrames(std::int32_t) override {}
  void Do_CROP(bool) override {}
  void Capture_Run() override { running = true; }
  void Stop_Capture() override { running = false; }
  std::int16_t Running_Fps() const override { return fps; }
  std::int32_t HDMI_10_mill() const override { return ten_frames_mill; }
  std::string Current_FriendlyName() const override { return "Scripted camera"; }
  std::string Current_PropertyString() const override { return "64*48"; }
  std::string HDMI_Sample_Dimensions() const override { return "64*48"; }
  void Post_linear(bool on) override { post_linear = on; }
  void Store_HDMI_Buffer() override {
    cDIBSection picture;
    picture.Create(kW, kH);
    // Each new frame is filled with its index times 40, kept to the low byte, so successive frames
    // differ. For example, with six frames stored the value is 240, and with seven it is 280 &
    // 0xFF = 24.
    picture.Fill_with_RGB(static_cast<std::uint32_t>(g_Heat_frames().count() * 40) & 0xFFu);
    auto frame = std::make_unique<CVideobuff_RGB>();
    frame->FillData_RGB(picture);
    // Timestamps come from the test clock. The 40 matches last_Capture_delta.
    frame->PutTimestamp(timeGetTime(), local_mill_of_day(), 40);
    g_Heat_frames().add(std::move(frame));
  }
  std::int32_t Buff_Num() override { return g_Heat_frames().count(); }
  // Identity mapping: a buffer index is also the video object index.
  std::int32_t Effective_Video_Object(std::int32_t i) const override { return i; }
  void Draw_Running_Arm_2(DibPictureBox&, std::uint32_t colour) override { arm_colours.push_back(colour); }
  void Draw_Cropped_DIB(DibPictureBox&) override { ++live_draws; }
  std::int32_t last_Capture_mill() const override { return timeGetTime(); }
  std::int32_t last_Capture_delta() const override { return 40; }
  bool Stopped_after_error() const override { return stopped_after_error; }
  void Mark_stopped_after_error() override { stopped_after_error = true; }

  // One frame arrives.
  void frame() {
    // HDMIreceived is a callback held by HeatCamera; while it is unset, frame() does nothing.
    if (HDMIreceived) HDMIreceived();
  }

  bool running = false;
  bool stopped_after_error = false;
  bool post_linear = false;
  std::int16_t fps = 25;
  std::int32_t ten_frames_mill = 400;
  int live_draws = 0;
  std::vector<std::uint32_t> arm_colours;
};

class ScriptedHost final : public HeatHost {
 public:
  // Holds a reference, so the folder must outlive the host. The fixture declares folder before
  // host, so the host is destroyed first.
  explicit ScriptedHost(CaptureFolder& folder) : folder_(folder) {}
  std::string capture_folder() const override { return folder_.folder(); }
  bool Validate_Folder() override { return folder_.Validate_Folder(); }
  std::string heat_number_text() const override { return "1"; }
  bool event_file_valid() const override { return false; }
  HeatNames heat_names(std::int32_t) const override { return {}; }
  std::int16_t crop_x() const override { return ScriptedCamera::kW; }
  std::int16_t crop_y() const override { return ScriptedCamera::kH; }
  // Only index 0 has a non-zero goal line; every other index gives all zeros.
  std::string goal_line_text(int index) const override { return index == 0 ? "30,0,31,47" : "0,0,0,0"; }
  Compensations compensations() const override { return delays; }
  bool board_attached() const override { return attached; }
  Compensations delays{};
  std::string board_serial() const override { return "4242"; }
  bool auto_init() const override { return auto_initiate; }
  bool open_after_finish() const override { return false; }
  bool escape_held() const override { return escape; }
  void Arrange_form() override {}
  void Check_Attached() override {}
  void Do_Close() override {}
  void open_last_heat() override {}
  bool live_view() const override { return live; }
  void set_live_view(bool on) override { live = on; }
  // Selecting the goal camera is recorded by setting active_camera to 1.
  void select_goal_camera() override { active_camera = 1; }
  void draw_live_overlay(DibPictureBox&) override {}

  bool attached = true;
  bool auto_initiate = false;
  bool escape = false;
  bool live = false;
  int active_camera = 0;

 private:
  CaptureFolder& folder_;
};

class HeatRoad : public ::testing::Test {
 public:
  void SetUp() override {
    install_prompter(prompts);
    ::setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    reset_globals_for_tests();
    Init_Globals();
    clock.mill = 100000;
    clock.local_mill = 36000000;
    install_test_clock(&clock);
    // With the clock at 100000, a program start of 90000 gives a runtime of 10000 ms.
    globals().program_start_mill = 90000;
    install_trace_sink([this](const std::string& line) { traces.push_back(line); });
    // The races folder exists before its path is stored, so load_Capture_Folder finds a real
    // folder.
    std::filesystem::create_directories(dir.file("races"));
    write_setting("Settings", "save_folder", dir.file("races"));

    window = std::make_unique<QWidget>();
    // Widgets are parented to window, which owns and deletes them.
    auto button = [&](const char* name, const char* text) {
      auto* b = new QPushButton(QString::fromUtf8(text), window.get());
      b->setObjectName(QString::fromUtf8(name));
      return b;
    };
    auto label = [&](const char* name) {
      auto* l = new QLabel(window.get());
      l->setObjectName(QString::fromUtf8(name));
      return l;
    };
    w.Command_start_camera = button("Command_start_camera", "Start camera");
    w.Command_initiate_file = button("Command_initiate_file", "Initiate file");
    w.Command_start_heat = button("Command_start_heat", "Start heat");
    w.Cmd_capture = button("Cmd_capture", "Capture");
    w.Command_finish = button("Command_finish", "Heat finish");
    w.Label_heat_time = label("Label_heat_time");
    w.Label_Coll_count = label("Label_Coll_count");
    w.Label_filesize = label("Label_filesize");
    w.Label_running_fps = label("Label_running_fps");
    w.Label_event = label("Label_event");
    w.Text_filename = new QLineEdit(window.get());
    w.Picture_out = new DibPictureBox(window.get());
    w.Picture_out->resize(64, 48);
    w.Picture_arm = new DibPictureBox(window.get());
    w.Picture_arm->resize(32, 32);
    w.Frame_Control_status = new QWidget(window.get());
    w.Frame_dogs_Heat = new QWidget(window.get());
    folder_label = button("Label_capture_folder", "");
    folder = std::make_unique<CaptureFolder>(folder_label);
    folder->load_Capture_Folder();
    host = std::make_unique<ScriptedHost>(*folder);
    // HeatLifecycle gets references to w, camera, recording and host. Each must outlive it, which
    // is why TearDown resets heat first.
    heat = std::make_unique<HeatLifecycle>(window.get(), w, camera, recording, *host);
  }

  void TearDown() override {
    heat.reset();
    // g_Heat_frames is global, so it is cleared here; otherwise frames would carry over into the
    // next test.
    g_Heat_frames().clear();
    install_trace_sink(nullptr);
    install_test_clock(nullptr);
    ::unsetenv("XDG_DATA_HOME");
    reset_globals_for_tests();
    install_prompter(nullptr);
  }

  void advance(std::int32_t mill) {
    // Both clocks move together, keeping the tick count and the time of day in step.
    clock.mill += mill;
    clock.local_mill += mill;
  }
  // Camera on, clicked as the operator does.
  void start_camera() {
    advance(1100);
    heat->Command_start_camera_Click();
  }
  bool traced(const std::string& text) const {
    // Matches a substring anywhere in any collected trace line.
    for (const auto& t : traces)
      if (t.find(text) != std::string::npos) return true;
    return false;
  }
  // Returns an empty string when nothing has been traced.
  std::string last_trace() const { return traces.empty() ? std::string() : traces.back(); }

  // Members are destroyed in reverse order: heat goes first, before the host, camera, recording
  // and widgets it refers to, and dir goes last.
  TempDir dir;
  TestClock clock;
  std::shared_ptr<ScriptedPrompter> prompts = std::make_shared<ScriptedPrompter>();
  std::vector<std::string> traces;
  std::unique_ptr<QWidget> window;
  HeatWidgets w;
  QPushButton* folder_label = nullptr;
  std::unique_ptr<CaptureFolder> folder;
  ScriptedCamera camera;
  cls_VideoFile_handler recording;
  std::unique_ptr<ScriptedHost> host;
  std::unique_ptr<HeatLifecycle> heat;
};

}  // namespace runora::test
