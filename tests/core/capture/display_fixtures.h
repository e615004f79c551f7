#pragma once
// Sources and formats for the display tests, and a recorder of error reports.
#include <cstdint>
#include <string>
#include <vector>

#include "capture/fake_capture_component.h"
#include "infra/error_handler.h"

namespace runora::test {

inline VideoFormat format_of(std::int32_t width, std::int32_t height, std::int64_t interval_100ns) {
  VideoFormat f;
  f.width = width;
  f.height = height;
  f.frame_interval_100ns = interval_100ns;
  f.pixel_format = "YUYV";
  return f;
}

// Two HDMI sticks with the same name (the lower-numbered one is the one a saved name finds), a
// camera whose formats repeat, and the track simulator last.
inline std::vector<FakeCaptureSource> several_sources() {
  return {
      {{"USB3 HDMI Capture", "uvcvideo usb-0000:00:14.0-1"},
       {format_of(1920, 1080, 400000), format_of(1920, 1080, 400000), format_of(1280, 720, 200000),
        format_of(1920, 1080, 400000)}},
      {{"Finish Cam", "uvcvideo usb-0000:00:14.0-2"},
       {format_of(1920, 1080, 166833), format_of(720, 576, 400000), format_of(720, 576, 400000)}},
      {{"USB3 HDMI Capture", "uvcvideo usb-0000:00:14.0-3"}, {format_of(1280, 720, 333333)}},
      {{"Track simulator", "runora simulator"}, {format_of(1920, 1080, 200000)}},
  };
}

class ReportRecorder {
 public:
  ReportRecorder() {
    previous_ = install_error_report_sink([this](const FailureRecord& r) { records.push_back(r); });
  }
  ~ReportRecorder() { install_error_report_sink(previous_); }
  ReportRecorder(const ReportRecorder&) = delete;
  ReportRecorder& operator=(const ReportRecorder&) = delete;

  std::vector<FailureRecord> records;

 private:
  ErrorReportSink previous_;
};

}  // namespace runora::test
