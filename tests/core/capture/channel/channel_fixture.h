#pragma once
// A capture channel over the fake component, on a test clock, with a scripted prompter and the
// error reports collected: frames are delivered at whatever timer values a test chooses.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "capture/capture_hdmi.h"
#include "capture/fake_capture_component.h"
#include "capture/heat_frames.h"
#include "infra/error_handler.h"
#include "platform/clock.h"
#include "platform/scripted_prompter.h"

namespace runora::test {

inline VideoFormat format_of(std::int32_t width, std::int32_t height, std::int32_t fps) {
  return VideoFormat{width, height, 10'000'000 / fps, false, "BGR24"};
}

class ChannelTest : public ::testing::Test {
 protected:
  ChannelTest() {
    install_test_clock(&clock);
    prompter_ = std::make_shared<ScriptedPrompter>();
    install_prompter(prompter_);
    previous_sink_ = install_error_report_sink([this](const FailureRecord& r) { reports.push_back(r); });
    g_Heat_frames().clear();
  }
  ~ChannelTest() override {
    channel_.reset();
    install_error_report_sink(previous_sink_);
    install_test_clock(nullptr);
    g_Heat_frames().clear();
  }

  // The channel over a fake with the given sources (one source of source_format when none given).
  cls_Capture_HDMI& make_channel(std::vector<FakeCaptureSource> sources = {}) {
    if (sources.empty()) sources.push_back({{"Camera", "A camera"}, {source_format}});
    auto component = std::make_unique<FakeCaptureComponent>(std::move(sources));
    fake = component.get();
    channel_ = std::make_unique<cls_Capture_HDMI>(std::move(component));
    channel_->set_HDMIreceived([this] { ++received; });
    return *channel_;
  }

  // Opens the first source and starts the channel with the crop size.
  cls_Capture_HDMI& running_channel(std::int16_t crop_width = 100, std::int16_t crop_height = 180) {
    cls_Capture_HDMI& c = make_channel();
    fake->open_source("video:1");
    c.set_HDMI_Crop(crop_width, crop_height);
    c.MaxFrames(0);
    c.Do_CROP(true);
    c.Capture_Run();
    return c;
  }

  // One frame arriving at timer value mill (local time moves along with it).
  void frame_at(std::int32_t mill) {
    clock.local_mill += mill_diff(mill, clock.mill);
    clock.mill = mill;
    fake->deliver_pattern_frame(static_cast<std::uint8_t>(mill & 0xFF));
  }
  // n frames spaced evenly, the first one `spacing` after the present timer value.
  void frames(int n, std::int32_t spacing) {
    for (int i = 0; i < n; ++i) frame_at(clock.mill + spacing);
  }

  const std::vector<ScriptedPrompter::Shown>& shown() const { return prompter_->shown; }

  TestClock clock;
  // Small unless a test needs the full size: the fake draws its pattern pixel by pixel.
  VideoFormat source_format = format_of(320, 180, 50);
  FakeCaptureComponent* fake = nullptr;
  int received = 0;
  std::vector<FailureRecord> reports;

 private:
  std::shared_ptr<ScriptedPrompter> prompter_;
  ErrorReportSink previous_sink_;
  std::unique_ptr<cls_Capture_HDMI> channel_;
};

}  // namespace runora::test
