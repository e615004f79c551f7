#pragma once
// A user with a fresh data folder and a scripted prompter, for the display windows; and a capture
// component that tells when it is released.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QLayout>
#include <QWidget>
#include <QPixmap>
#include <QString>

#include <cstdlib>
#include <memory>
#include <string>

#include "capture/fake_capture_component.h"
#include "infra/init_globals.h"
#include "infra/program_globals.h"
#include "platform/clock.h"
#include "platform/scripted_prompter.h"
#include "support/temp_dir.h"

namespace runora::test {

class DisplayUser : public ::testing::Test {
 protected:
  void SetUp() override {
    install_prompter(prompts);
    had_ = std::getenv("XDG_DATA_HOME") != nullptr;
    if (had_) saved_ = std::getenv("XDG_DATA_HOME");
    ::setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    reset_globals_for_tests();
    Init_Globals();
    clock.mill = 1'000'000;
    clock.local_mill = 14 * 3'600'000 + 5 * 60'000 + 9'370;
    install_test_clock(&clock);
  }
  void TearDown() override {
    install_test_clock(nullptr);
    if (had_) ::setenv("XDG_DATA_HOME", saved_.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
    reset_globals_for_tests();
    install_prompter(nullptr);
  }

  // A window's picture as the operator sees it, kept as a PNG when RUNORA_DISPLAY_SHOTS names a
  // folder (for looking at the windows by eye).
  static QPixmap shot(QWidget* w, const char* name) {
    // Pending layout requests first, as the event loop would run them before the window is seen.
    QCoreApplication::processEvents();
    if (w->layout() != nullptr) w->layout()->activate();
    QPixmap picture = w->grab();
    if (const char* folder = std::getenv("RUNORA_DISPLAY_SHOTS")) {
      picture.save(QDir(QString::fromUtf8(folder)).filePath(QString::fromUtf8(name) + QStringLiteral(".png")));
    }
    return picture;
  }

  TempDir dir;
  TestClock clock;
  std::shared_ptr<ScriptedPrompter> prompts = std::make_shared<ScriptedPrompter>();

 private:
  std::string saved_;
  bool had_ = false;
};

// Delegates to a fake; counts the instances alive so a test sees a component released.
class CountedComponent final : public CaptureComponent {
 public:
  CountedComponent(std::vector<FakeCaptureSource> sources, int& alive) : fake_(std::move(sources)), alive_(alive) {
    ++alive_;
  }
  ~CountedComponent() override { --alive_; }
  bool open_source(std::string_view name) override { return fake_.open_source(name); }
  CaptureSourceInfo source_info() const override { return fake_.source_info(); }
  std::vector<VideoFormat> formats() const override { return fake_.formats(); }
  void set_format(int index) override { fake_.set_format(index); }
  std::optional<VideoFormat> format_in_use() const override { return fake_.format_in_use(); }
  void limit_frame_rate(int max_fps) override { fake_.limit_frame_rate(max_fps); }
  void run() override { fake_.run(); }
  void stop() override { fake_.stop(); }
  bool running() const override { return fake_.running(); }
  std::string build_number() const override { return fake_.build_number(); }

 private:
  FakeCaptureComponent fake_;
  int& alive_;
};

}  // namespace runora::test
