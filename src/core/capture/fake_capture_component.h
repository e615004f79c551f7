#pragma once
// A capture component for tests: sources and formats are given in code, frames are handed in by the
// test, every call is written to a log, and any operation can be made to fail once.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "capture/capture_component.h"

namespace runora {

struct FakeCaptureSource {
  CaptureSourceInfo info;
  std::vector<VideoFormat> formats;
};

class FakeCaptureComponent final : public CaptureComponent {
 public:
  explicit FakeCaptureComponent(std::vector<FakeCaptureSource> sources = {});

  bool open_source(std::string_view name) override;
  CaptureSourceInfo source_info() const override;
  std::vector<VideoFormat> formats() const override;
  void set_format(int index) override;
  std::optional<VideoFormat> format_in_use() const override;
  void limit_frame_rate(int max_fps) override;
  void run() override;
  void stop() override;
  bool running() const override { return running_; }
  std::string build_number() const override { return "fake 1.0"; }

  // Hands one frame to the sink while running; false (and nothing delivered) while stopped.
  bool deliver_frame(const FrameView& frame);
  // Builds a frame of the format in use whose pixel at (x, y from the top) is blue = x mod 256,
  // green = y mod 256, red = seed, and delivers it while running.
  bool deliver_pattern_frame(std::uint8_t seed = 0);

  // The next call of that operation ("open_source", "formats", "set_format", "limit_frame_rate",
  // "run", "stop") throws Failure 57 instead of acting.
  void fail_next(std::string operation) { failing_.insert(std::move(operation)); }
  // One line per call in order, e.g. "open_source video:2", "set_format 1", "run".
  const std::vector<std::string>& calls() const { return calls_; }
  int opened_index() const { return opened_; }  // -1 when none is open
  int frame_rate_limit() const { return frame_rate_limit_; }

 private:
  void enter(const std::string& operation, const std::string& call_text) const;

  std::vector<FakeCaptureSource> sources_;
  int opened_ = -1;
  int format_index_ = 0;
  int frame_rate_limit_ = 0;
  bool running_ = false;
  mutable std::set<std::string> failing_;
  mutable std::vector<std::string> calls_;
  std::vector<std::uint8_t> pattern_;
};

}  // namespace runora
