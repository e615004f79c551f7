// The capture component's named properties, sink and source numbering, shown with the fake.
#include "capture/capture_component.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "capture/fake_capture_component.h"
#include "infra/failure.h"

namespace runora {
namespace {

// Every format is YUYV and progressive unless asked otherwise.
VideoFormat format(std::int32_t w, std::int32_t h, std::int64_t interval, bool interlaced = false) {
  return {w, h, interval, interlaced, "YUYV"};
}

// Source 1 has three formats, the first one interlaced. Source 2 has one format.
FakeCaptureComponent two_sources() {
  return FakeCaptureComponent({
      {{"HD capture", "USB HDMI grabber"},
       {format(1920, 1080, 400000, true), format(1280, 720, 200000), format(640, 480, 333333)}},
      {{"Webcam", "Built-in camera"}, {format(640, 480, 333333)}},
  });
}

// Only the exact lowercase prefix with a decimal 1 to 10 and no leading zero is accepted.
TEST(CaptureComponent, source_names_are_video_1_to_10) {
  const std::vector<std::pair<std::string, std::optional<int>>> cases{
      {"video:1", 1}, {"video:10", 10}, {"video:0", std::nullopt}, {"video:11", std::nullopt},
      {"video:", std::nullopt}, {"video:1a", std::nullopt}, {"Video:1", std::nullopt}, {"video:-1", std::nullopt},
      {"video:010", std::nullopt}, {"", std::nullopt}};
  for (const auto& [name, number] : cases) EXPECT_EQ(capture_source_number(name), number) << name;
}

// A failed open leaves the earlier source open and sets last_error. A successful open clears it.
// numprops is source 1's three formats.
TEST(CaptureComponent, open_stops_at_the_first_missing_source_and_keeps_the_open_one) {
  FakeCaptureComponent c = two_sources();
  EXPECT_TRUE(c.open_source("video:2"));
  EXPECT_EQ(c.get("sourceFriendlyName"), "Webcam");
  EXPECT_FALSE(c.open_source("video:3"));
  EXPECT_FALSE(c.last_error().empty());
  EXPECT_EQ(c.get("sourceFriendlyName"), "Webcam");
  EXPECT_TRUE(c.open_source("video:1"));
  EXPECT_TRUE(c.last_error().empty());
  EXPECT_EQ(c.get("sourceDescription"), "USB HDMI grabber");
  EXPECT_EQ(c.get("numprops"), "3");
}

TEST(CaptureComponent, named_properties) {
  FakeCaptureComponent c = two_sources();
  EXPECT_THROW(c.get("sourceFriendlyName"), Failure) << "no source open";
  ASSERT_TRUE(c.open_source("video:1"));
  // The interval properties stay 0 until GetIntervals is set. Afterwards they are the largest and
  // smallest of 400000, 200000 and 333333.
  EXPECT_EQ(c.get("MaxInterval"), "0") << "intervals are known only after GetIntervals";
  c.set("GetIntervals", "0");
  EXPECT_EQ(c.get("MaxInterval"), "400000");
  EXPECT_EQ(c.get("MinInterval"), "200000");
  c.set("CaptureFps", "25");
  EXPECT_EQ(c.frame_rate_limit(), 25);
  // Index 1 counts from zero, so it picks the 1280x720 format.
  c.set("SetFormat", "1");
  EXPECT_EQ(c.format_in_use(), format(1280, 720, 200000));
  EXPECT_TRUE(c.last_error().empty());
  EXPECT_NE(c.get("BuildNumber"), "");

  // Unknown format indexes (the unset saved choice is "-1") keep the format in use.
  for (const char* index : {"-1", "3", "99"}) {
    // A bad index records an error but does not throw. A value that is no number throws failure
    // 13.
    c.set("SetFormat", index);
    EXPECT_EQ(c.format_in_use(), format(1280, 720, 200000)) << index;
    EXPECT_FALSE(c.last_error().empty()) << index;
  }
  try {
    c.set("SetFormat", "one");
    ADD_FAILURE() << "not a number";
  } catch (const Failure& f) {
    EXPECT_EQ(f.number(), 13);
  }
  EXPECT_THROW(c.get("getAMT00"), Failure) << "addresses are not handed out; formats() is typed";
  EXPECT_THROW(c.set("Brightness", "5"), Failure);

  // A new source forgets the intervals of the old one.
  ASSERT_TRUE(c.open_source("video:2"));
  EXPECT_EQ(c.get("MaxInterval"), "0");
}

// Frames reach the sink only between run and stop. The cookie is nonzero, and unadvising with any
// other cookie changes nothing.
TEST(CaptureComponent, frames_reach_the_sink_from_run_to_stop) {
  FakeCaptureComponent c = two_sources();
  std::vector<std::int32_t> widths;
  const int cookie = c.advise([&](const FrameView& f) { widths.push_back(f.width); });
  EXPECT_NE(cookie, 0);
  ASSERT_TRUE(c.open_source("video:2"));
  EXPECT_FALSE(c.deliver_pattern_frame());
  c.run();
  EXPECT_TRUE(c.deliver_pattern_frame());
  c.stop();
  c.stop();  // stopping twice is harmless
  EXPECT_FALSE(c.deliver_pattern_frame());
  EXPECT_EQ(widths, std::vector<std::int32_t>{640});

  c.unadvise(cookie + 1);  // someone else's cookie
  c.run();
  c.deliver_pattern_frame();
  EXPECT_EQ(widths.size(), 2u);
  c.unadvise(cookie);
  c.deliver_pattern_frame();
  EXPECT_EQ(widths.size(), 2u);
  EXPECT_FALSE(c.advised());
}

// An exception from the sink is caught and recorded in last_error. Only that frame is lost, and
// the next one still reaches the sink.
TEST(CaptureComponent, a_failing_sink_loses_only_that_frame) {
  FakeCaptureComponent c = two_sources();
  int calls = 0;
  c.advise([&](const FrameView&) {
    if (++calls == 1) throw Failure(5, "bad frame");
  });
  ASSERT_TRUE(c.open_source("video:1"));
  c.run();
  EXPECT_NO_THROW(c.deliver_pattern_frame());
  EXPECT_NE(c.last_error().find("bad frame"), std::string::npos);
  EXPECT_NO_THROW(c.deliver_pattern_frame());
  EXPECT_EQ(calls, 2);
}

// In the pattern, blue is x, green is y and red is the argument, 7 here. Memory row 0 holds the
// bottom line, y = 38.
TEST(CaptureComponent, pattern_frames_are_bottom_up_bgr_with_padded_rows) {
  FakeCaptureComponent c({{{"Odd", ""}, {format(35, 39, 400000)}}});
  FrameView seen;
  std::vector<std::uint8_t> copy;
  c.advise([&](const FrameView& f) {
    seen = f;
    copy.assign(f.pixels, f.pixels + f.size_bytes());
  });
  ASSERT_TRUE(c.open_source("video:1"));
  c.run();
  ASSERT_TRUE(c.deliver_pattern_frame(7));
  EXPECT_EQ(seen.stride, 108);  // 35 * 3 = 105, padded
  EXPECT_EQ(seen.height, 39);
  // Memory row 0 is the bottom line (y = 38): green = 38.
  EXPECT_EQ(copy[1], 38);
  EXPECT_EQ(copy[2], 7);
  // Pixel x = 4 of the top line (memory row 38).
  EXPECT_EQ(copy[38 * 108 + 4 * 3], 4);
  EXPECT_EQ(copy[38 * 108 + 4 * 3 + 1], 0);
}

// fail_next fails only the next call of that name. The failed run is still logged. A fake with no
// source open refuses to run.
TEST(CaptureComponent, fake_can_fail_any_call_once_and_logs_calls) {
  FakeCaptureComponent c = two_sources();
  c.fail_next("run");
  ASSERT_TRUE(c.open_source("video:1"));
  EXPECT_THROW(c.run(), Failure);
  EXPECT_FALSE(c.running());
  EXPECT_NO_THROW(c.run());
  EXPECT_EQ(c.calls(), (std::vector<std::string>{"open_source video:1", "run", "run"}));
  EXPECT_THROW(FakeCaptureComponent().run(), Failure) << "no source open";
}

}  // namespace
}  // namespace runora
