#pragma once
// The recording tests' fixture: a scripted prompter, the error reports and event-log lines of the
// test, and recordings made the way the heat lifecycle makes them.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "capture/heat_frames.h"
#include "infra/error_handler.h"
#include "platform/scripted_prompter.h"
#include "recording/recording_event_log.h"
#include "recording/synthetic_frames.h"
#include "recording/video_file_handler.h"
#include "recording/xw3_layout.h"
#include "support/temp_dir.h"

namespace runora::test {

inline std::int32_t le32_at(const std::string& bytes, std::size_t offset) {
  std::span<const std::uint8_t> span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  return xw3::read_le32(span, offset);
}

inline void put_le32(std::string& bytes, std::size_t offset, std::int32_t value) {
  std::span<std::uint8_t> span(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size());
  xw3::write_le32(span, offset, value);
}

// Mean of one colour channel over a rectangle of the picture (rows from the top).
inline double mean_channel(const cDIBSection& p, int left, int top, int width, int height, int channel) {
  double sum = 0;
  for (int y = top; y < top + height; ++y)
    for (int x = left; x < left + width; ++x) {
      const Bgr c = p.pixel(x, y);
      sum += channel == 0 ? c.blue : channel == 1 ? c.green : c.red;
    }
  return sum / (width * height);
}

// Left edge of the dark bar on a row: the first run of bar_width dark pixels.
inline int bar_left_on_row(const cDIBSection& p, int y, int bar_width) {
  int run = 0;
  for (int x = 0; x < p.Width(); ++x) {
    const Bgr c = p.pixel(x, y);
    run = (c.red < 60 && c.green < 60) ? run + 1 : 0;
    if (run == bar_width / 2) return x - run + 1;
  }
  return -1;
}

class RecordingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prompter_ = std::make_shared<ScriptedPrompter>();
    install_prompter(prompter_);
    previous_sink_ = install_error_report_sink([this](const FailureRecord& r) { failures_.push_back(r); });
    previous_log_ = install_recording_event_log([this](const std::string& line) { event_log_.push_back(line); });
    g_Heat_frames().clear();
  }
  void TearDown() override {
    g_Heat_frames().clear();
    install_error_report_sink(previous_sink_);
    install_recording_event_log(previous_log_);
    install_prompter(nullptr);
  }

  // Initiates a recording at path with the format, as the heat lifecycle does.
  void initiate(cls_VideoFile_handler& h, const std::string& path, const SyntheticFrameFormat& format) {
    h.File_name(path);
    h.Cropped_X(format.width);
    h.Cropped_Y(format.height);
    h.RGB_interlaced(format.interlaced);
    h.Initiate_XW3_File(path);
  }

  // One heat window of n frames appended as the heat lifecycle does at capture end.
  void append_run(cls_VideoFile_handler& h, const SyntheticFrameFormat& format, int n, int first_mill = 1000) {
    g_Heat_frames().clear();
    add_synthetic_frames(g_Heat_frames(), format, n, 50, first_mill, 36'000'000);
    if (h.Rounded_Compressed_Size() == 0) h.Calculate_Compressed_Size(g_Heat_frames());
    h.Close_File();
    h.Open_xw3_for_Append();
    for (int k = 1; k <= n; ++k) h.Append_RGB_Frame(k);
    h.Close_File();
    g_Heat_frames().clear();
  }

  std::string make_recording(int frames, SyntheticFrameFormat format = {160, 120, false}) {
    const std::string path = dir_.file("heat.xw3");
    cls_VideoFile_handler h;
    initiate(h, path, format);
    append_run(h, format, frames);
    return path;
  }

  TempDir dir_;
  std::shared_ptr<ScriptedPrompter> prompter_;
  std::vector<FailureRecord> failures_;
  std::vector<std::string> event_log_;
  ErrorReportSink previous_sink_;
  std::function<void(const std::string&)> previous_log_;
};

}  // namespace runora::test
