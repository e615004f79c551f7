// The channel's time stamps and rate measurements: the 50-frame block, the frame-21/31 interval,
// the capture delta and its clamp, and what survives a restart.
#include "channel_fixture.h"

namespace runora::test {
namespace {

struct RateCase {
  const char* name;
  std::int32_t timer_at_run;  // timer value when capture starts, the first block's reference being 0
  std::int32_t spacing_ms;
  int frames;
  std::int16_t running_fps;
};

class ChannelRate : public ChannelTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(ChannelRate, running_fps_after_frames) {
  const RateCase& c = GetParam();
  clock.mill = c.timer_at_run;
  cls_Capture_HDMI& channel = running_channel();
  frames(c.frames, c.spacing_ms);
  EXPECT_EQ(channel.HDMI_events(), c.frames);
  EXPECT_EQ(channel.Running_Fps(), c.running_fps);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, ChannelRate,
    ::testing::Values(
        // Right after program start the rate is 0 until the 50th frame.
        RateCase{"forty_nine_frames_give_nothing_yet", 0, 40, 49, 0},
        // 50 frames at 25 fps from timer 0 take 2000 ms.
        RateCase{"fiftieth_frame_gives_25", 0, 40, 50, 25},
        RateCase{"fiftieth_frame_gives_50", 0, 20, 50, 50},
        // The first block is measured from timer 0: at 100000 ms it rounds 0.5 to 0 ...
        RateCase{"first_block_at_100000_reads_0", 98'000, 40, 50, 0},
        RateCase{"first_block_late_reads_0", 5'000'000, 40, 50, 0},
        // ... and a little earlier 50000 / 99000 rounds to 1.
        RateCase{"first_block_at_99000_reads_1", 97'000, 40, 50, 1},
        // The second block gives the real rate.
        RateCase{"second_block_gives_25", 5'000'000, 40, 100, 25},
        RateCase{"second_block_gives_50", 5'000'000, 20, 100, 50}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChannelTest, rate_block_rounds_half_to_even) {
  clock.mill = 0;
  cls_Capture_HDMI& channel = running_channel();
  frames(49, 80);
  frame_at(4000);  // 50000 / 4000 = 12.5
  EXPECT_EQ(channel.Running_Fps(), 12);
  frames(49, 16);
  frame_at(4800);  // 50000 / 800 = 62.5
  EXPECT_EQ(channel.Running_Fps(), 62);
  frames(49, 40);
  frame_at(4800 + 1960);  // 25.51
  EXPECT_EQ(channel.Running_Fps(), 26);
}

TEST_F(ChannelTest, rate_and_block_mark_survive_a_restart) {
  clock.mill = 0;
  cls_Capture_HDMI& channel = running_channel();
  frames(50, 40);  // block ends at 2000
  ASSERT_EQ(channel.Running_Fps(), 25);
  channel.Stop_Capture();
  clock.mill = 10'000;  // 8 s stopped
  channel.Capture_Run();
  frames(49, 40);
  EXPECT_EQ(channel.Running_Fps(), 25) << "the last rate shows until the new run's first block completes";
  frames(1, 40);
  // The new run's first block also counts the 8 s the camera was stopped: 50000 / 10000.
  EXPECT_EQ(channel.Running_Fps(), 5);
  frames(50, 40);
  EXPECT_EQ(channel.Running_Fps(), 25);
}

TEST_F(ChannelTest, block_that_takes_no_time_repeats_with_the_next_frame) {
  clock.mill = 0;
  cls_Capture_HDMI& channel = running_channel();
  frames(49, 40);
  frame_at(0);  // the 50th frame at the mark itself: no rate, the test repeats
  EXPECT_EQ(channel.Running_Fps(), 0);
  frame_at(2000);  // the 51st closes the block at 2000 ms
  EXPECT_EQ(channel.Running_Fps(), 25);
}

TEST_F(ChannelTest, block_mark_ahead_of_a_wrapped_timer_starts_a_new_block) {
  // The timer reads negative for half of its wrap; a mark of 0 then lies "ahead" of it forever.
  clock.mill = -1'000'000;
  cls_Capture_HDMI& channel = running_channel();
  frames(50, 40);
  EXPECT_EQ(channel.Running_Fps(), 0);
  frames(50, 40);
  EXPECT_EQ(channel.Running_Fps(), 25) << "the rate is measured from the next block on";
}

TEST_F(ChannelTest, ten_frame_interval_through_two_runs) {
  clock.mill = 1'000'000;
  cls_Capture_HDMI& channel = running_channel();
  frames(20, 40);
  EXPECT_EQ(channel.HDMI_10_mill(), 0) << "before frame 21 of the first run";
  frames(1, 40);
  EXPECT_LT(channel.HDMI_10_mill(), 0) << "frame 21 is newer than the (unset) frame 31";
  frames(9, 40);
  EXPECT_LT(channel.HDMI_10_mill(), 0) << "still negative at frame 30";
  frames(1, 40);
  EXPECT_EQ(channel.HDMI_10_mill(), 400) << "ten frames at 25 fps";

  channel.Stop_Capture();
  clock.mill += 5000;
  channel.Capture_Run();
  frames(20, 20);
  EXPECT_EQ(channel.HDMI_10_mill(), 400) << "frames 1 to 20 of a later run show the previous run's value";
  frames(1, 20);
  EXPECT_LT(channel.HDMI_10_mill(), 0) << "the new frame 21 minus the old frame 31";
  frames(10, 20);
  EXPECT_EQ(channel.HDMI_10_mill(), 200);
}

TEST_F(ChannelTest, time_stamps_of_each_frame) {
  clock.mill = 1'000'000;
  clock.local_mill = 14 * 3'600'000;
  cls_Capture_HDMI& channel = running_channel();

  frame_at(1'000'040);
  EXPECT_EQ(channel.last_Capture_mill(), 1'000'040);
  EXPECT_EQ(channel.last_Capture_local(), 14 * 3'600'000 + 40);
  // The first frame after creation is spaced from timer 0: the raw delta is the whole timer value,
  // which the clamped reading hides.
  EXPECT_EQ(channel.last_Capture_delta_raw(), 1'000'040);
  EXPECT_EQ(channel.last_Capture_delta(), 0);

  frame_at(1'000'080);
  EXPECT_EQ(channel.last_Capture_delta(), 40);
  frame_at(1'010'080);
  EXPECT_EQ(channel.last_Capture_delta(), 10'000) << "10000 ms itself is still shown";
  frame_at(1'020'081);
  EXPECT_EQ(channel.last_Capture_delta(), 0) << "above 10000 ms";
  EXPECT_EQ(channel.last_Capture_delta_raw(), 10'001);
  frame_at(1'020'071);
  EXPECT_EQ(channel.last_Capture_delta(), 0) << "a timer that went back";
  EXPECT_EQ(channel.last_Capture_delta_raw(), -10);
  EXPECT_EQ(received, 5);
}

TEST_F(ChannelTest, time_stamps_across_the_timer_wrap) {
  clock.mill = 2'147'483'600;
  cls_Capture_HDMI& channel = running_channel();
  frame_at(2'147'483'640);
  frame_at(mill_add(2'147'483'640, 40));
  EXPECT_EQ(channel.last_Capture_mill(), -2'147'483'616);
  EXPECT_EQ(channel.last_Capture_delta(), 40);
}

TEST_F(ChannelTest, restart_resets_the_run_counters_only) {
  cls_Capture_HDMI& channel = running_channel();
  frames(30, 40);
  EXPECT_EQ(channel.Arm_step(), 30.0f);
  channel.Stop_Capture();
  EXPECT_FALSE(channel.Running());
  channel.Capture_Run();
  EXPECT_TRUE(channel.Running());
  EXPECT_EQ(channel.HDMI_events(), 0);
  EXPECT_EQ(channel.Arm_step(), 0.0f);
  frames(101, 40);
  EXPECT_EQ(channel.Arm_step(), 1.0f) << "the arm runs 1 to 100 and starts over";
}

TEST_F(ChannelTest, stop_on_a_stopped_channel_changes_nothing) {
  cls_Capture_HDMI& channel = make_channel();
  fake->open_source("video:1");
  const std::size_t calls = fake->calls().size();
  channel.Stop_Capture();
  EXPECT_EQ(fake->calls().size(), calls) << "the component is not asked to stop";
  EXPECT_FALSE(channel.Running());
}

TEST_F(ChannelTest, frames_arrive_only_between_run_and_stop) {
  cls_Capture_HDMI& channel = running_channel();
  frames(3, 40);
  channel.Stop_Capture();
  frames(3, 40);
  EXPECT_EQ(channel.HDMI_events(), 3);
  EXPECT_EQ(received, 3);
}

TEST_F(ChannelTest, failed_run_shows_its_step_and_stays_marked_running) {
  cls_Capture_HDMI& channel = make_channel();
  fake->open_source("video:1");
  fake->fail_next("run");
  channel.Capture_Run();
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0].text,
            "*Capture_run error at line 7\r\nDescription = Fake capture component: run failed\r\n Last_error: ");
  EXPECT_TRUE(channel.Running()) << "nothing is undone";
}

TEST_F(ChannelTest, sample_dimensions_come_from_the_frames) {
  source_format = format_of(1920, 1080, 50);
  cls_Capture_HDMI& channel = running_channel();
  EXPECT_EQ(channel.HDMI_Sample_Dimensions(), "0*0");
  frames(1, 20);
  EXPECT_EQ(channel.HDMI_Sample_Dimensions(), "1920*1080");
  EXPECT_EQ(channel.Get_last_Buffsize(), 1920 * 3 * 1080);
}

}  // namespace
}  // namespace runora::test
