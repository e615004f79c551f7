// The simulated rolling shutter: every row of a picture shows the scene at that row's own moment,
// frames and fields alike, and a readout of 0 keeps the picture every existing user knows.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "infra/failure.h"
#include "sim/track_simulator.h"

namespace runora {
namespace {

// The right-hand edge of whatever covers the track in row y, pixels from the left (the boundary
// after the last pixel that differs from the empty track), searched leftwards from `from`.
double front_edge(const SimFrame& picture, const SimFrame& empty, std::int32_t y, std::int32_t from) {
  const std::uint8_t* row = picture.row_from_top(y);
  const std::uint8_t* track = empty.row_from_top(y);
  for (std::int32_t x = std::min(from, picture.width() - 1); x >= 0; --x) {
    const std::uint8_t* p = row + 3 * x;
    const std::uint8_t* q = track + 3 * x;
    if (p[0] != q[0] || p[1] != q[1] || p[2] != q[2]) return x + 1.0;
  }
  return -1.0;
}

TEST(RollingShutter, each_row_shows_the_scene_at_its_own_moment) {
  const SimFormat formats[] = {{1280, 720, 50, false}, {720, 576, 25, true}};
  for (const SimFormat& format : formats) {
    TrackSimulator rolling(TrackSettings{.seed = 4, .format = format, .realism = SimRealism{.readout_ms = 16.0}});
    TrackSimulator global(TrackSettings{.seed = 4, .format = format});
    SimFrame picture, empty;
    global.render(0.0, empty);
    for (int box = 1; box <= 6; ++box) {
      // Each dog shortly before its own crossing, its nose a little left of the line.
      const double t = rolling.true_crossing_ms(box) - 60.0;
      rolling.render(t, picture);
      // A row a little above the nose's centre, so the head's front is within a pixel of the nose;
      // for a field picture one row of each field.
      const auto nose_row = static_cast<std::int32_t>(std::floor(rolling.nose_y(box)));
      for (std::int32_t y : {nose_row, nose_row - 1}) {
        const double seen_at = rolling.row_time_ms(t, y);
        const double expected = rolling.nose_x(box, seen_at);
        const double at_frame_time = rolling.nose_x(box, format.interlaced && y % 2 == 1 ? t + format.field_ms() : t);
        EXPECT_NEAR(front_edge(picture, empty, y, static_cast<std::int32_t>(expected) + 6), expected, 1.0)
            << format.text() << " box " << box << " row " << y;
        // The lower lanes are seen several milliseconds after the top row: far from where a
        // global shutter would have shown them.
        if (box >= 3) {
          EXPECT_GT(expected - at_frame_time, 4.0) << format.text() << " box " << box;
        }
      }
    }
  }
}

TEST(RollingShutter, row_times_and_the_readout_a_format_allows) {
  TrackSimulator track(TrackSettings{.format = {1920, 1080, 50, false}, .realism = SimRealism{.readout_ms = 16.0}});
  EXPECT_DOUBLE_EQ(track.row_time_ms(1000.0, 0), 1000.0);
  EXPECT_DOUBLE_EQ(track.row_time_ms(1000.0, 540), 1008.0);
  EXPECT_THROW(track.row_time_ms(1000.0, 1080), Failure);
  track.set_format({720, 576, 25, true});
  EXPECT_DOUBLE_EQ(track.row_time_ms(1000.0, 288), 1008.0) << "first field, half way down";
  EXPECT_DOUBLE_EQ(track.row_time_ms(1000.0, 289), 1028.0) << "second field, half way down";
  // No camera reads its rows slower than it delivers pictures.
  track.set_format({1280, 720, 200, false});
  EXPECT_DOUBLE_EQ(track.readout_ms(), 5.0);
  EXPECT_THROW(track.set_realism(SimRealism{.readout_ms = 81.0}), Failure);

  TrackSimulator global(TrackSettings{.format = {720, 576, 25, true}});
  EXPECT_DOUBLE_EQ(global.row_time_ms(1000.0, 575), 1020.0) << "a global shutter: a field at once";
}

TEST(RollingShutter, lure_runs_ahead_of_the_field_on_its_post) {
  const SimFormat format{1280, 720, 50, false};
  TrackSimulator track(TrackSettings{.seed = 2, .format = format, .realism = SimRealism{.readout_ms = 16.0, .lure = true}});
  TrackSimulator plain(TrackSettings{.seed = 2, .format = format});
  const double crossing = track.plan().leader_crossing_ms() - TrackSimulator::kLureLead_ms;
  EXPECT_DOUBLE_EQ(track.lure_front_x(crossing), track.line_x());
  SimFrame picture, empty;
  track.render(crossing, picture);
  plain.render(0.0, empty);
  // Its front edge leans by the ground it covers during the readout: row by row where the row's
  // moment puts it.
  for (std::int32_t y : {5, 40, 80}) {
    const double expected = track.lure_front_x(track.row_time_ms(crossing, y));
    EXPECT_NEAR(front_edge(picture, empty, y, static_cast<std::int32_t>(expected) + 6), expected, 1.0) << y;
  }
  EXPECT_EQ(track.true_crossing_ms(1), plain.true_crossing_ms(1)) << "the lure moves no dog";
}

}  // namespace
}  // namespace runora
