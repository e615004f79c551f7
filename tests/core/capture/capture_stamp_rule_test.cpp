// Which time stamp a frame gets: the device's monotonic stamp while it can be believed, else its
// arrival for the whole run; bad stamps inside a device-stamped run lose their frame, and a few in
// a row send the run over to arrival times. Also the local time of day of a stamped frame.
#include <gtest/gtest.h>

#include "capture/capture_stamp_rule.h"
#include "platform/clock.h"

namespace runora {
namespace {

FrameStamp device_stamp(std::int32_t device_mill, std::int32_t arrival_mill, bool start_of_exposure = true) {
  FrameStamp s;
  s.clock = DeviceStampClock::monotonic;
  s.device_mill = device_mill;
  s.start_of_exposure = start_of_exposure;
  s.arrival_mill = arrival_mill;
  return s;
}

TEST(CaptureStampRule, believable_device_stamps_are_used_even_across_the_timer_wrap) {
  CaptureStampRule rule;
  const std::int32_t near_wrap = 2'147'483'600;
  for (int i = 0; i < 5; ++i) {
    const std::int32_t taken = mill_add(near_wrap, i * 20);
    const CaptureStampRule::Decision d = rule.decide(device_stamp(taken, mill_add(taken, 35)), mill_add(taken, 250));
    ASSERT_TRUE(d.keep);
    EXPECT_EQ(d.capture_mill, taken);
  }
  EXPECT_EQ(rule.source(), StampSource::device);
  EXPECT_EQ(rule.source_text(), "Time stamps: from the device (start of exposure)");
}

TEST(CaptureStampRule, a_run_without_usable_device_stamps_is_stamped_on_arrival_throughout) {
  struct Case {
    const char* what;
    FrameStamp first;
    const char* text;
  };
  FrameStamp none;
  none.arrival_mill = 5000;
  FrameStamp copied = none;
  copied.clock = DeviceStampClock::other;
  copied.device_mill = 123;
  const Case cases[] = {
      {"no stamps", none, "Time stamps: on arrival (the device gives no time stamps)"},
      {"another clock", copied, "Time stamps: on arrival (the device's time stamps are not on the timer's clock)"},
      {"first stamp in the future", device_stamp(5010, 5000),
       "Time stamps: on arrival (the device's first time stamp lies 10 ms after the frame arrived)"},
      {"first stamp stale", device_stamp(1000, 5000),
       "Time stamps: on arrival (the device's first time stamp is 4000 ms older than the frame's arrival)"},
  };
  for (const Case& c : cases) {
    CaptureStampRule rule;
    EXPECT_EQ(rule.decide(c.first, 9999).capture_mill, 5000) << c.what;
    // Later good device stamps do not change the source inside the run.
    const CaptureStampRule::Decision later = rule.decide(device_stamp(5015, 5020), 9999);
    EXPECT_TRUE(later.keep);
    EXPECT_EQ(later.capture_mill, 5020) << c.what;
    EXPECT_EQ(rule.source(), StampSource::arrival);
    EXPECT_EQ(rule.source_text(), c.text);
    rule.new_run();
    EXPECT_EQ(rule.source(), StampSource::none);
    EXPECT_EQ(rule.decide(device_stamp(7000, 7004), 7010).capture_mill, 7000) << "a new run decides again";
  }
}

TEST(CaptureStampRule, frames_without_an_arrival_are_stamped_at_their_handling) {
  CaptureStampRule rule;
  FrameStamp s;
  EXPECT_EQ(rule.decide(s, 4242).capture_mill, 4242);
}

TEST(CaptureStampRule, a_bad_stamp_inside_a_device_stamped_run_loses_its_frame_and_three_in_a_row_end_the_trust) {
  CaptureStampRule rule;
  ASSERT_TRUE(rule.decide(device_stamp(1000, 1030), 1040).keep);
  // Backwards, then fine again.
  const CaptureStampRule::Decision back = rule.decide(device_stamp(990, 1050), 1060);
  EXPECT_FALSE(back.keep);
  EXPECT_EQ(rule.refused(), 1u);
  EXPECT_EQ(rule.reason(), "a time stamp goes back 10 ms");
  EXPECT_TRUE(rule.decide(device_stamp(1040, 1070), 1080).keep);
  EXPECT_EQ(rule.source(), StampSource::device);
  // Three jumps in a row: the third frame is stamped on arrival and so is the rest of the run.
  EXPECT_FALSE(rule.decide(device_stamp(9000, 1090), 1100).keep);
  EXPECT_FALSE(rule.decide(device_stamp(9020, 1110), 1120).keep);
  const CaptureStampRule::Decision third = rule.decide(device_stamp(9040, 1130), 1140);
  EXPECT_TRUE(third.keep);
  EXPECT_EQ(third.capture_mill, 1130);
  EXPECT_EQ(rule.source(), StampSource::arrival);
  EXPECT_EQ(rule.refused(), 3u);
  EXPECT_EQ(rule.source_text(),
            "Time stamps: on arrival (3 time stamps in a row refused, the last lies 7910 ms after the frame arrived), "
            "3 frames skipped for their stamps");
}

TEST(CaptureStampRule, a_stamp_one_millisecond_ahead_of_its_truncated_arrival_is_believed) {
  CaptureStampRule rule;
  EXPECT_TRUE(rule.decide(device_stamp(2001, 2000, false), 2000).keep);
  EXPECT_EQ(rule.source_text(), "Time stamps: from the device (frame complete)");
}

TEST(LocalMillOfDayAt, goes_back_by_the_frames_age_and_across_midnight) {
  TestClock clock{100'000, 100};
  install_test_clock(&clock);
  EXPECT_EQ(local_mill_of_day_at(99'800, 100'000), 86'399'900) << "taken 200 ms before 00:00:00.100";
  clock.local_mill = 50'000;
  EXPECT_EQ(local_mill_of_day_at(99'960, 100'000), 49'960);
  install_test_clock(nullptr);
}

}  // namespace
}  // namespace runora
