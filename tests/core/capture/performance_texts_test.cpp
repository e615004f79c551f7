/*
 * Checks the text helpers behind the HDMI performance display, and the HdmiPerformanceCounters
 * that compare the frames received with the count the elapsed time implies. The label and min/max
 * helpers return an optional, and an empty result means the label is left unchanged. feed() resets
 * the counters at a start time, reports one frame per spacing, then reads them at start plus
 * duration through mill_add. That lets a start near the top of the int32 timer test the wrap.
 */
#include "capture/hdmi_performance_texts.h"

#include <gtest/gtest.h>

#include "capture/hdmi_performance_counters.h"
#include "infra/failure.h"
#include "platform/clock.h"

namespace runora {
namespace {

// The cases fit a red limit of 8% over the expected rate, which is 25 by default: 25 × 1.08 = 27,
// so 27 stays blue and 28 turns red.
TEST(RunningFpsLabel, shows_the_rate_blue_and_turns_red_above_27) {
  const struct {
    double fps;
    const char* text;
    bool red;
  } cases[] = {{25, "25 f/s", false}, {27, "27 f/s", false}, {28, "28 f/s", true},
               {30, "30 f/s", true},  {50, "50 f/s", true},  {24.5, "24.5 f/s", false}};
  for (const auto& c : cases) {
    const auto label = running_fps_label(c.fps);
    ASSERT_TRUE(label.has_value()) << c.fps;
    EXPECT_EQ(label->text, c.text);
    EXPECT_EQ(label->red, c.red) << c.fps;
  }
  // No rate yet: the label is left as it is.
  EXPECT_FALSE(running_fps_label(0).has_value());
  // A negative rate is treated like no rate and gives no label.
  EXPECT_FALSE(running_fps_label(-3).has_value());
}

TEST(RunningFpsLabel, a_faster_camera_is_red_only_above_its_own_rate) {
  const struct {
    double fps;
    double expected;
    bool red;
  } cases[] = {{100, 100, false}, {108, 100, false}, {109, 100, true}, {200, 200, false},
               {216, 200, false}, {217, 200, true},  {120, 120, false}, {100, 25, true}};
  // With 100 expected the limit is 108, so 109 is red. With 25 expected, 100 is far above 27 and
  // is red.
  for (const auto& c : cases) EXPECT_EQ(running_fps_label(c.fps, c.expected)->red, c.red) << c.fps << " of " << c.expected;
}

TEST(PerformanceTexts, capture_losses_name_the_dropped_and_the_broken_frames) {
  // Empty losses print both counts as zero and no ", last:" part. The text of the last broken
  // frame is added only when one is given.
  EXPECT_EQ(capture_losses_text({}), "Dropped (window too slow): 0   Skipped (broken frames): 0");
  EXPECT_EQ(capture_losses_text({3, 2, "a short frame of 100 bytes"}),
            "Dropped (window too slow): 3   Skipped (broken frames): 2, last: a short frame of 100 bytes");
}

TEST(PerformanceTexts, dimensions_text_gives_the_whole_frame_rate_of_the_spacing) {
  // The cases fit 10000 divided by the spacing, with the fraction dropped: 10000 / 401 = 24.94
  // gives 24. A spacing of 0 throws instead of dividing.
  EXPECT_EQ(hdmi_dimensions_text("1920*1080", 400), "1920*1080, 25 fps");
  EXPECT_EQ(hdmi_dimensions_text("1920*1080", 333), "1920*1080, 30 fps");  // 30.03 cut to 30
  EXPECT_EQ(hdmi_dimensions_text("720*576", 200), "720*576, 50 fps");
  EXPECT_EQ(hdmi_dimensions_text("720*576", 401), "720*576, 24 fps");
  EXPECT_THROW(hdmi_dimensions_text("1920*1080", 0), Failure);
}

TEST(PerformanceTexts, min_max_gives_slowest_and_fastest_rate_to_one_decimal) {
  // The cases fit 10,000,000 divided by each interval, to one decimal with a trailing .0 dropped:
  // 10,000,000 / 166833 = 59.94 gives 59.9. The first, longer interval gives the slower rate.
  EXPECT_EQ(min_max_fps_text("400000", "200000"), "min max fps: 25/50");
  EXPECT_EQ(min_max_fps_text("400000", "333333"), "min max fps: 25/30");
  EXPECT_EQ(min_max_fps_text("1000000", "166833"), "min max fps: 10/59.9");
  // Intervals not read yet ("0") or not numbers: nothing, the label stays as it is.
  EXPECT_FALSE(min_max_fps_text("0", "0").has_value());
  EXPECT_FALSE(min_max_fps_text("", "200000").has_value());
  // Only plain digits are read, so an exponent form like "2e5" yields no text.
  EXPECT_FALSE(min_max_fps_text("400000", "2e5").has_value());
}

TEST(PerformanceTexts, caption_and_machine_texts) {
  ProgramGlobals g;
  g.program_title = "Runora_HDMI";
  g.version_text = "1.0.7";
  g.windows_version = "Debian GNU/Linux 12 (bookworm)";
  g.cpu_bitness = "64";
  g.os_bitness = "64";
  g.computer_name = "TRACKPC";
  g.cpu_description = "CPU= 6 8 core 3.6GHz";
  g.memory_text = "15.58 GB (73% Free)";
  EXPECT_EQ(hdmi_performance_caption(g, "2024-06-01 14:05:09"), "HDMI performance Runora_HDMI 1.0.7 2024-06-01 14:05:09");
  // The OS name and the bitness line are joined by CRLF.
  EXPECT_EQ(windows_version_text(g), "Debian GNU/Linux 12 (bookworm)\r\nCPU = 64 OS = 64");
  EXPECT_EQ(pc_info_text(g), "TRACKPC CPU= 6 8 core 3.6GHz  15.58 GB (73% Free)");
}

// Feeds frames at a steady spacing for a time and reads the three counters at the end.
struct Fed {
  std::int32_t received;
  std::int32_t calculated;
  // The cases show lost as received minus calculated. It is negative when fewer frames came than
  // the time implies, as in 200 − 250 = −50.
  std::int64_t lost;
};
// Counters are reset at start, so calculated is measured from that moment.
Fed feed(std::int32_t start, std::int32_t spacing, std::int32_t duration) {
  HdmiPerformanceCounters counters;
  counters.Reset_Counters(start);
  // One frame is counted for each whole spacing that fits in the duration: 10000 / 40 gives 250,
  // and 60 / 40 gives one.
  for (std::int32_t t = spacing; t <= duration; t += spacing) counters.frame_received();
  // The time is added on the wrapping millisecond timer, not with plain int32 addition.
  const std::int32_t now = mill_add(start, duration);
  return {counters.received(), counters.calculated(now), counters.lost(now)};
}

TEST(PerformanceCounters, received_against_a_25_fps_source) {
  const struct {
    std::int32_t spacing, duration;
    Fed expected;
  } cases[] = {
      {40, 10000, {250, 250, 0}},   // 25 f/s: nothing lost
      {50, 10000, {200, 250, -50}}, // 20 f/s: 50 frames missing
      {20, 10000, {500, 250, 250}}, // 50 f/s delivers twice as many
      {40, 60, {1, 2, -1}},         // 60 / 40 = 1.5 rounds to the even 2
      {40, 20, {0, 0, 0}},          // 0.5 rounds to the even 0
  };
  for (const auto& c : cases) {
    const Fed got = feed(1'000'000, c.spacing, c.duration);
    EXPECT_EQ(got.received, c.expected.received) << c.spacing << "/" << c.duration;
    EXPECT_EQ(got.calculated, c.expected.calculated) << c.spacing << "/" << c.duration;
    EXPECT_EQ(got.lost, c.expected.lost) << c.spacing << "/" << c.duration;
  }
}

TEST(PerformanceCounters, a_reset_just_before_the_timer_wraps_still_counts_right) {
  // The start is 2000 ms below the int32 maximum, so the 10-second run crosses the wrap. The
  // counts must equal the unwrapped 25 fps case.
  const Fed got = feed(0x7FFFFFFF - 2000, 40, 10000);
  EXPECT_EQ(got.received, 250);
  EXPECT_EQ(got.calculated, 250);
  EXPECT_EQ(got.lost, 0);

  HdmiPerformanceCounters counters;
  counters.Reset_Counters(5000);
  counters.frame_received();
  // A second reset clears the received count and restarts the clock: 400 ms after 9000 at 25 fps
  // gives 10 calculated frames.
  counters.Reset_Counters(9000);
  EXPECT_EQ(counters.received(), 0);
  EXPECT_EQ(counters.calculated(9400), 10);
}

}  // namespace
}  // namespace runora
