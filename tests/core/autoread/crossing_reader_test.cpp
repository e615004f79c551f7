// The automatic reading of seeded simulated heats against the truth, through the JPEG codec at the
// recording's quality, and the reader's refusals.
#include "autoread/crossing_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "autoread/simulated_heat_reading.h"
#include "infra/failure.h"

namespace runora {
namespace {

constexpr SimFormat k720p50{1280, 720, 50, false};
constexpr SimFormat kPal25i{720, 576, 25, true};

// Boxes read stand in their true order.
void expect_true_order(const SimulatedReading& r) {
  const std::vector<std::int16_t> order = r.reading.order();
  for (std::size_t i = 1; i < order.size(); ++i)
    EXPECT_LE(r.true_crossing_ms[static_cast<std::size_t>(order[i - 1] - 1)],
              r.true_crossing_ms[static_cast<std::size_t>(order[i] - 1)]);
}

// The track camera reads its rows over 16 ms: each nose is taken at the moment its row was seen.
TEST(AutomaticReading, reads_seeded_track_camera_heats_to_within_3_ms_of_the_truth) {
  const struct {
    SimFormat format;
    std::uint32_t seed;
    std::int32_t phase_ms;
    int at_least_read;
  } cases[] = {
      {k720p50, 7, 0, 6},   // progressive frames
      {k720p50, 11, 13, 4},  // two dogs too faint against the sand at their lanes: declined
      {kPal25i, 7, 31, 5},  // interlaced, read field by field
  };
  for (const auto& c : cases) {
    SimulatedReadingOptions o;
    o.seed = c.seed;
    o.format = c.format;
    o.phase_ms = c.phase_ms;
    const SimulatedReading r = read_simulated_heat(o);
    SCOPED_TRACE(c.format.text() + " seed " + std::to_string(c.seed));
    EXPECT_GE(r.reading.boxes_read(), c.at_least_read);
    for (const BoxReading& b : r.reading.boxes) {
      if (!b.read()) {
        EXPECT_FALSE(b.problem.empty()) << "a box not read says why";
        continue;
      }
      EXPECT_NEAR(*b.time_ms, r.stored_truth_ms[static_cast<std::size_t>(b.box - 1)], 3.0) << "box " << b.box;
      EXPECT_GT(b.confidence, 0.0);
      EXPECT_GT(b.position, 0);
    }
    expect_true_order(r);
  }
}

// The picture on which each dog is first at or past the line is lost: the nose is found on the
// pictures either side and the crossing interpolated over the longer step.
TEST(AutomaticReading, a_picture_lost_at_the_line_costs_the_dog_nothing) {
  SimulatedReadingOptions o;
  o.seed = 7;
  o.format = k720p50;
  const SimulatedReading whole = read_simulated_heat(o);
  ASSERT_EQ(whole.reading.boxes_read(), 6);
  std::vector<std::int32_t> crossing_pictures;
  for (const BoxReading& b : whole.reading.boxes) crossing_pictures.push_back(b.position);
  o.lose_picture = [&](const ReadPicture& p) {
    return std::find(crossing_pictures.begin(), crossing_pictures.end(), p.position) != crossing_pictures.end();
  };
  const SimulatedReading r = read_simulated_heat(o);
  for (const BoxReading& b : r.reading.boxes) {
    ASSERT_TRUE(b.read()) << "box " << b.box << ": " << b.problem;
    EXPECT_NEAR(*b.time_ms, r.stored_truth_ms[static_cast<std::size_t>(b.box - 1)], 3.0) << "box " << b.box;
    EXPECT_NE(b.position, whole.reading.boxes[static_cast<std::size_t>(b.box - 1)].position)
        << "the lost picture is not the one the reading names";
  }
  expect_true_order(r);
}

// Heads that hardly stand out from the sand, each once read 5-10 ms off: a fawn dog whose dark ear
// alone stood out and was taken for its nose; a fawn head whose front was taken at the edge of the
// line's stripe it covered; a small head beside the stripe measured on the stripe. Each box is now
// declined or read within 3 ms.
TEST(AutomaticReading, a_faint_head_is_declined_rather_than_misread) {
  SimRealism crowded = SimRealism::track_camera();
  crowded.lane_overlap = 0.7;
  const struct {
    const char* what;
    SimFormat format;
    SimRealism realism;
    std::uint32_t seed;
    std::int32_t phase_ms;
    int box;
  } cases[] = {
      {"ear", {1920, 1080, 50, false}, crowded, 3103, 16, 6},
      {"stripe edge", {1920, 1080, 50, false}, SimRealism::sharp_and_steady(), 3076, 14, 4},
      {"small head at the stripe", kPal25i, SimRealism::track_camera(), 3071, 14, 2},
  };
  for (const auto& c : cases) {
    SimulatedReadingOptions o;
    o.seed = c.seed;
    o.format = c.format;
    o.realism = c.realism;
    o.phase_ms = c.phase_ms;
    const SimulatedReading r = read_simulated_heat(o);
    SCOPED_TRACE(std::string(c.what) + ", seed " + std::to_string(c.seed));
    for (const BoxReading& b : r.reading.boxes) {
      if (b.read()) {
        EXPECT_NEAR(*b.time_ms, r.stored_truth_ms[static_cast<std::size_t>(b.box - 1)], 3.0) << "box " << b.box;
      }
    }
  }
}

TEST(AutomaticReading, declines_the_box_whose_jacket_is_hidden_behind_the_nearer_dog_at_the_line) {
  // Seed 98: box 2 (the nearer lane) crosses 6 ms before box 1; with the lanes closed up to 0.85 of
  // a dog's height, box 2's head and neck cover box 1's jacket as they reach the line.
  SimulatedReadingOptions o;
  o.seed = 98;
  o.format = k720p50;
  o.realism.lane_overlap = 0.85;
  const SimulatedReading r = read_simulated_heat(o);
  ASSERT_EQ(r.true_crossing_ms[1] - r.true_crossing_ms[0], -6);
  const BoxReading& hidden = r.reading.boxes[0];
  EXPECT_FALSE(hidden.read()) << "box 1 read at " << hidden.time_ms.value_or(0);
  EXPECT_EQ(hidden.problem.rfind("not read: ", 0), 0u) << hidden.problem;
  EXPECT_EQ(hidden.confidence, 0.0);
  for (int box = 2; box <= 6; ++box) {
    const BoxReading& b = r.reading.boxes[static_cast<std::size_t>(box - 1)];
    ASSERT_TRUE(b.read()) << "box " << box << ": " << b.problem;
    EXPECT_NEAR(*b.time_ms, r.stored_truth_ms[static_cast<std::size_t>(box - 1)], 3.0) << "box " << box;
  }
}

TEST(AutomaticReading, takes_each_mark_at_the_moment_its_row_was_seen) {
  // A camera that sees every row 7 ms after the picture's time: every crossing is read 7 ms later,
  // exactly, since both marks of a crossing move by the same time.
  SimulatedReadingOptions o;
  o.seed = 7;
  o.format = kPal25i;
  o.phase_ms = 31;
  o.realism.readout_ms = 0.0;  // a global shutter: every row at the picture's time
  o.row_time = picture_row_time;
  const SimulatedReading plain = read_simulated_heat(o);
  o.row_time = [](const ReadPicture& picture, std::int32_t) { return picture.time_ms + 7.0; };
  const SimulatedReading late = read_simulated_heat(o);
  for (std::size_t i = 0; i < plain.reading.boxes.size(); ++i) {
    ASSERT_EQ(plain.reading.boxes[i].read(), late.reading.boxes[i].read());
    if (plain.reading.boxes[i].read()) {
      EXPECT_NEAR(*late.reading.boxes[i].time_ms, *plain.reading.boxes[i].time_ms + 7.0, 1e-9);
    }
  }
}

TEST(CrossingReader, refuses_what_it_cannot_read) {
  const GoalLine upright{{300, 0}, {300, 575}};
  EXPECT_THROW(CrossingReader(600, 576, GoalLine{{0, 100}, {500, 100}}), Failure) << "a level line";
  EXPECT_THROW(CrossingReader(8, 576, upright), Failure) << "a picture too small";
  EXPECT_THROW(CrossingReader(600, 576, GoalLine{{9000, 0}, {9000, 575}}), Failure) << "a line outside the picture";

  CrossingReader reader(600, 576, upright);
  const std::int32_t w = reader.band_to() - reader.band_from();
  std::vector<std::uint8_t> grey(static_cast<std::size_t>(w) * 3 * 576, 120);
  const BandView band{reader.band_from(), w, 576, grey.data(), static_cast<std::ptrdiff_t>(w) * 3};
  EXPECT_THROW(reader.add_picture({1, 0, 100.0}, band), Failure) << "pictures before the track is learnt";
  reader.learn_track({band});
  BandView narrow = band;
  narrow.width -= 1;
  EXPECT_THROW(reader.add_picture({1, 0, 100.0}, narrow), Failure) << "a band not the reader's";
  reader.add_picture({1, 0, 100.0}, band);
  EXPECT_THROW(reader.add_picture({2, 0, 100.0}, band), Failure) << "a picture no later than the one before";
  reader.add_gap();
  reader.add_picture({3, 0, 140.0}, band);
  // The empty track: nothing crosses, and every box says so.
  const AutoReading reading = reader.finish();
  EXPECT_EQ(reading.boxes_read(), 0);
  EXPECT_EQ(reading.pictures, 2);
  for (const BoxReading& b : reading.boxes) EXPECT_EQ(b.problem, "not read: no nose with this jacket found crossing the line");
}

}  // namespace
}  // namespace runora
