// The track simulator's truth: what it says about each dog is what its pictures and contacts show.
#include "sim/track_simulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "infra/failure.h"
#include "platform/clock.h"

namespace runora {
namespace {

// Installs a TestClock for each test of the fixture and takes it out again afterwards. The
// simulator's start time and contact times are read against clock_.mill, which the tests move by
// hand.
class ClockFixture : public ::testing::Test {
 protected:
  void SetUp() override { install_test_clock(&clock_); }
  void TearDown() override { install_test_clock(nullptr); }
  TestClock clock_{1'000'000, 36'000'000};
};

// Keeps every input and output change the track reports, in order, as (index, state) pairs. The
// tests can then check both the sequence and that a repeated state is not reported.
struct RecordingObserver : TrackObserver {
  std::vector<std::pair<int, bool>> inputs;
  std::vector<std::pair<int, bool>> outputs;
  void input_changed(int index, bool closed) override { inputs.emplace_back(index, closed); }
  void output_changed(int index, bool on) override { outputs.emplace_back(index, on); }
};

// Copies the frame's whole buffer, row padding included, so two frames compare byte for byte.
std::vector<std::uint8_t> bytes_of(const SimFrame& f) { return {f.data(), f.data() + f.size_bytes()}; }

// The same seed must give the same crossing times and the same picture bytes. Another seed only
// has to differ in at least one box, since a single box may happen to match.
TEST(TrackSimulator, same_seed_same_race_other_seed_other_race) {
  TrackSimulator a(TrackSettings{.seed = 7});
  TrackSimulator b(TrackSettings{.seed = 7});
  TrackSimulator c(TrackSettings{.seed = 8});
  bool any_differs = false;
  for (int box = 1; box <= 6; ++box) {
    EXPECT_EQ(a.true_crossing_ms(box), b.true_crossing_ms(box));
    any_differs = any_differs || a.true_crossing_ms(box) != c.true_crossing_ms(box);
  }
  EXPECT_TRUE(any_differs);
  SimFrame fa;
  SimFrame fb;
  // The frames are rendered at the leader's crossing, so the compared bytes include drawn dogs and
  // not just the empty track.
  const double t = a.plan().leader_crossing_ms();
  a.render(t, fa);
  b.render(t, fb);
  EXPECT_EQ(bytes_of(fa), bytes_of(fb));
}

// Checks 40 seeds in every camera format: at the true crossing millisecond the nose is on or past
// line_x, and one millisecond earlier it is still short of it.
TEST(TrackSimulator, every_nose_reaches_the_line_exactly_at_its_true_time) {
  for (const SimFormat& format : sim_camera_formats()) {
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
      TrackSimulator track(TrackSettings{.seed = seed, .format = format});
      for (int box = 1; box <= 6; ++box) {
        const std::int32_t t = track.true_crossing_ms(box);
        EXPECT_LT(track.nose_x(box, t - 1), track.line_x()) << "seed " << seed << " box " << box;
        EXPECT_GE(track.nose_x(box, t), track.line_x()) << "seed " << seed << " box " << box;
        // Strictly forwards all the way through the picture.
        EXPECT_LT(track.nose_x(box, t - 400), track.nose_x(box, t - 200));
        // The nose keeps moving after the line, so a late frame never shows it stopped at the
        // line.
        EXPECT_LT(track.nose_x(box, t), track.nose_x(box, t + 20));
      }
    }
  }
}

// At 480 m every box finishes between 26 and 35 seconds.
TEST(TrackSimulator, race_times_are_those_of_a_greyhound_race) {
  TrackSimulator track(TrackSettings{.seed = 3, .race_length_m = 480});
  for (int box = 1; box <= 6; ++box) {
    EXPECT_GT(track.true_crossing_ms(box), 26'000);
    EXPECT_LT(track.true_crossing_ms(box), 35'000);
  }
  // Time 0 and any earlier time give the same nose position, so the dogs stand still until the
  // start.
  EXPECT_EQ(track.nose_x(1, 0.0), track.nose_x(1, -500.0)) << "no dog moves before the start";
  // Changing the length reuses the same object and seed; at 100 m box 1 finishes within 10
  // seconds.
  track.set_race_length_m(100);
  EXPECT_LT(track.true_crossing_ms(1), 10'000);
  EXPECT_THROW(track.set_race_length_m(10), Failure);
  EXPECT_EQ(track.race_length_m(), 100) << "a refused length keeps the race";
  // Only boxes 1 to 6 exist; box 7 throws.
  EXPECT_THROW(track.true_crossing_ms(7), Failure);
}

// Searches seeds 1 to 60 for an exact tie and for a gap of 1 to 15 ms between two boxes, stopping
// early once both are found. Each pair is taken once, since b starts after a.
TEST(TrackSimulator, some_seeds_give_dead_heats_and_near_dead_heats) {
  bool dead_heat = false;
  bool near_dead_heat = false;
  for (std::uint32_t seed = 1; seed <= 60 && !(dead_heat && near_dead_heat); ++seed) {
    TrackSimulator track(TrackSettings{.seed = seed});
    for (int a = 1; a <= 6; ++a) {
      for (int b = a + 1; b <= 6; ++b) {
        const int apart = std::abs(track.true_crossing_ms(a) - track.true_crossing_ms(b));
        dead_heat = dead_heat || apart == 0;
        near_dead_heat = near_dead_heat || (apart > 0 && apart <= 15);
      }
    }
  }
  EXPECT_TRUE(dead_heat);
  EXPECT_TRUE(near_dead_heat);
}

// The picture agrees with the model: just behind the nose is dog, just ahead of it is track.
TEST(TrackSimulator, pictures_show_each_nose_where_the_model_says) {
  for (const SimFormat& format : {SimFormat{1920, 1080, 50, false}, SimFormat{720, 576, 50, false}}) {
    TrackSimulator track(TrackSettings{.seed = 11, .format = format});
    // The frame at time 0 is the empty track, the reference for pixels with no dog in them.
    SimFrame empty;
    track.render(0.0, empty);
    for (int box = 1; box <= 6; ++box) {
      const double t = track.true_crossing_ms(box) - 100.0;  // nose a little before the line
      SimFrame frame;
      track.render(t, frame);
      const double nose = track.nose_x(box, t);
      const auto y = static_cast<std::int32_t>(track.nose_y(box));
      // The nose position is truncated to a column. Three columns behind it must differ from the
      // empty track and three columns ahead must match it; each pixel is three bytes, hence the *
      // 3.
      const auto behind = static_cast<std::int32_t>(nose) - 3;
      const auto ahead = static_cast<std::int32_t>(nose) + 3;
      ASSERT_GT(behind, 0);
      ASSERT_LT(ahead, format.width);
      EXPECT_NE(0, std::memcmp(frame.row_from_top(y) + behind * 3, empty.row_from_top(y) + behind * 3, 3))
          << "box " << box << ": no dog behind the nose";
      EXPECT_EQ(0, std::memcmp(frame.row_from_top(y) + ahead * 3, empty.row_from_top(y) + ahead * 3, 3))
          << "box " << box << ": dog ahead of the nose";
    }
  }
}

TEST(TrackSimulator, pictures_are_bottom_up_with_padded_rows) {
  // Width 721 gives 2163 bytes of pixels per row, so the padding rule is exercised.
  TrackSimulator track(TrackSettings{.format = SimFormat{721, 577, 50, false}});
  SimFrame frame;
  track.render(0.0, frame);
  EXPECT_EQ(frame.stride(), 2164);  // 721 * 3 = 2163, padded to a multiple of 4
  EXPECT_EQ(frame.size_bytes(), 2164u * 577u);
  // The bottom of the picture (grass) is the first row in memory, the sky the last.
  const std::uint8_t* bottom = frame.data();
  // With 577 rows, the last row in memory starts at 576 strides.
  const std::uint8_t* top = frame.data() + 576 * 2164;
  EXPECT_GT(bottom[1], bottom[0]);  // green above blue
  EXPECT_GT(top[0], top[2]);        // blue above red
  // The finish line is white at the middle column.
  EXPECT_EQ(frame.row_from_top(300)[360 * 3], 250);
}

// An interlaced 25 fps frame must equal, line by line, a progressive 50 fps frame at t on the even
// lines and the frame 20 ms later (one field) on the odd lines.
TEST(TrackSimulator, interlaced_frames_show_the_odd_lines_one_field_later) {
  TrackSimulator track(TrackSettings{.seed = 5, .format = SimFormat{720, 576, 25, true}});
  const double t = track.plan().leader_crossing_ms() - 10.0;
  SimFrame interlaced;
  track.render(t, interlaced);
  // set_format switches the same race to progressive output, so the two reference frames show the
  // same dogs.
  track.set_format(SimFormat{720, 576, 50, false});
  SimFrame first;
  SimFrame second;
  track.render(t, first);
  track.render(t + 20.0, second);
  int differing_rows = 0;
  const auto row_bytes = static_cast<std::size_t>(first.stride());
  for (std::int32_t y = 0; y < 576; ++y) {
    const SimFrame& expected = (y % 2 == 0) ? first : second;
    ASSERT_EQ(0, std::memcmp(interlaced.row_from_top(y), expected.row_from_top(y), row_bytes)) << "line " << y;
    // Counts the lines that differ between the two fields, so the interleaving check cannot pass
    // on two identical pictures.
    if (std::memcmp(first.row_from_top(y), second.row_from_top(y), row_bytes) != 0) ++differing_rows;
  }
  EXPECT_GT(differing_rows, 50) << "the dogs should have moved between the fields";
}

// For three seeds, the capture contact closes within 2 s before the leader crosses. It opens only
// after the last dog is clear and its pictures have come through the pipe delay.
TEST_F(ClockFixture, capture_contact_brackets_the_finish) {
  for (std::uint32_t seed : {1u, 2u, 9u}) {
    TrackSimulator track(TrackSettings{.seed = seed});
    RecordingObserver seen;
    track.add_observer(&seen);
    // start_switch takes the race start from the clock at the moment of the press.
    const std::int32_t start = clock_.mill;
    track.start_switch(true);
    ASSERT_EQ(track.start_mill(), start);
    const std::int32_t close = track.capture_close_ms();
    const std::int32_t open = track.capture_open_ms();
    EXPECT_LT(close, track.plan().leader_crossing_ms());
    EXPECT_GE(close, track.plan().leader_crossing_ms() - 2000) << "shortly before the leader";
    // Still closed when the pictures of the last dog's tail passing come through the pipe.
    EXPECT_GT(open, track.plan().last_clear_ms() + track.pipe_delay_ms());

    // Times relative to the start are turned into clock mills with mill_add. Each edge is checked
    // one millisecond early and exactly on time.
    track.update(mill_add(start, close - 1));
    EXPECT_FALSE(track.input(TrackSimulator::kCaptureContact));
    track.update(mill_add(start, close));
    EXPECT_TRUE(track.input(TrackSimulator::kCaptureContact));
    track.update(mill_add(start, open - 1));
    EXPECT_TRUE(track.input(TrackSimulator::kCaptureContact));
    track.update(mill_add(start, open));
    EXPECT_FALSE(track.input(TrackSimulator::kCaptureContact));
    // One report of index 2 closing, then the capture contact, index 3, closing and opening.
    const std::vector<std::pair<int, bool>> expected{{2, true}, {3, true}, {3, false}};
    EXPECT_EQ(seen.inputs, expected);
    track.remove_observer(&seen);
    // Releases the switch and moves the clock on 100 s, so the next seed's race starts at a fresh
    // mill.
    track.start_switch(false);
    clock_.mill = mill_add(clock_.mill, 100'000);
  }
}

// A single update 120 s after the start jumps over the whole window. The observer must still see
// the contact close before it opens, not just end up open.
TEST_F(ClockFixture, a_jump_past_the_whole_window_still_closes_before_opening) {
  TrackSimulator track;
  RecordingObserver seen;
  track.add_observer(&seen);
  track.start_switch(true);
  track.update(mill_add(clock_.mill, 120'000));
  const std::vector<std::pair<int, bool>> expected{{2, true}, {3, true}, {3, false}};
  EXPECT_EQ(seen.inputs, expected);
}

TEST_F(ClockFixture, start_switch_starts_one_race_at_a_time) {
  TrackSimulator track;
  track.start_switch(true);
  const std::int32_t first_start = clock_.mill;
  track.start_switch(false);
  // Five seconds into the race a second press must keep the first start. Only after race_over does
  // a press start a new race, at the current mill.
  clock_.mill = mill_add(clock_.mill, 5000);
  track.start_switch(true);  // boxes bouncing mid-race change nothing
  EXPECT_EQ(track.start_mill(), first_start);
  track.start_switch(false);
  clock_.mill = mill_add(clock_.mill, 100'000);
  EXPECT_TRUE(track.race_over(clock_.mill));
  track.start_switch(true);
  EXPECT_EQ(track.start_mill(), clock_.mill);
}

// A seed change during the race cancels it. The capture contact, closed at capture_close_ms,
// opens, and observers get that opening as the last report.
TEST_F(ClockFixture, changing_the_seed_mid_race_sends_the_dogs_back_and_opens_the_capture_contact) {
  TrackSimulator track;
  RecordingObserver seen;
  track.add_observer(&seen);
  track.start_switch(true);
  track.update(mill_add(clock_.mill, track.capture_close_ms()));
  ASSERT_TRUE(track.input(TrackSimulator::kCaptureContact));
  track.set_seed(99);
  EXPECT_FALSE(track.race_started());
  EXPECT_FALSE(track.input(TrackSimulator::kCaptureContact));
  EXPECT_EQ(track.seed(), 99u);
  EXPECT_EQ(seen.inputs.back(), std::make_pair(3, false));
}

// Inputs and outputs set by hand are reported only when their state changes. Index 5 is accepted,
// while input 8 and output -1 throw.
TEST_F(ClockFixture, wired_contacts_and_lamp_follow_the_hand) {
  TrackSimulator track;
  RecordingObserver seen;
  track.add_observer(&seen);
  track.set_input(TrackSimulator::kArmingSwitch, true);
  track.set_input(TrackSimulator::kRemoteContact, true);
  track.set_input(TrackSimulator::kRemoteContact, true);  // no change, no report
  track.set_input(5, true);
  track.set_output(TrackSimulator::kLampOutput, true);
  EXPECT_TRUE(track.output(0));
  EXPECT_FALSE(track.race_started()) << "only the start switch starts a race";
  // The arming switch is reported as index 1 and the remote contact as index 0, once each, since
  // the repeated set reports nothing.
  const std::vector<std::pair<int, bool>> inputs{{1, true}, {0, true}, {5, true}};
  EXPECT_EQ(seen.inputs, inputs);
  EXPECT_EQ(seen.outputs, (std::vector<std::pair<int, bool>>{{0, true}}));
  EXPECT_THROW(track.set_input(8, true), Failure);
  EXPECT_THROW(track.output(-1), Failure);
}

// render_scene_at takes a clock mill rather than race time. Before the start it gives exactly the
// empty track; at start plus the leader's crossing it shows dogs.
TEST_F(ClockFixture, scenes_before_the_start_show_the_empty_track) {
  TrackSimulator track;
  SimFrame before;
  SimFrame empty;
  track.render(0.0, empty);
  track.render_scene_at(clock_.mill, before);
  EXPECT_EQ(bytes_of(before), bytes_of(empty));
  track.start_switch(true);
  SimFrame at_finish;
  track.render_scene_at(mill_add(clock_.mill, track.plan().leader_crossing_ms()), at_finish);
  EXPECT_NE(bytes_of(at_finish), bytes_of(empty));
}

}  // namespace
}  // namespace runora
