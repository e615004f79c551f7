// The readout estimate on pictures of the simulated track camera: the lure's post leaning by the
// ground it covers while the rows are read.
#include "readout/edge_lean.h"

#include <gtest/gtest.h>


#include "sim/track_simulator.h"

namespace runora {
namespace {

LumaPicture luma_of(const SimFrame& frame, double time_ms) {
  LumaPicture p;
  p.time_ms = time_ms;
  p.width = frame.width();
  p.rows = frame.height();
  p.luma.resize(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.rows));
  for (std::int32_t y = 0; y < p.rows; ++y) {
    bgr_row_to_luma(frame.row_from_top(y), p.width, &p.luma[static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width)]);
  }
  return p;
}

// The estimate over the pictures of 50 fps video while the lure crosses the picture.
ReadoutEstimate estimate_on_track(double readout_ms, bool lure) {
  SimRealism realism = SimRealism::track_camera();
  realism.readout_ms = readout_ms;
  realism.lure = lure;
  const SimFormat format{640, 480, 50, false};
  TrackSimulator track(TrackSettings{.seed = 9, .format = format, .realism = realism});
  const double lure_at_line = track.plan().leader_crossing_ms() - TrackSimulator::kLureLead_ms;
  // The still scene from pictures well before and after the lure passes.
  std::vector<LumaPicture> samples;
  SimFrame frame;
  for (double t : {lure_at_line - 2000.0, lure_at_line - 1500.0, lure_at_line - 1000.0}) {
    track.render(t, frame);
    samples.push_back(luma_of(frame, t));
  }
  EdgeLeanEstimator estimator(EdgeLeanEstimator::still_scene(samples));
  for (double t = lure_at_line - 340.0; t <= lure_at_line + 340.0; t += 20.0) {
    track.render(t, frame);
    estimator.add(luma_of(frame, t));
  }
  return estimator.estimate();
}

TEST(EdgeLean, estimates_the_simulated_readout_from_the_lures_post) {
  for (double readout : {0.0, 8.0, 16.0}) {
    const ReadoutEstimate e = estimate_on_track(readout, true);
    ASSERT_TRUE(e.readout_ms.has_value()) << readout << ": " << e.problem;
    EXPECT_NEAR(*e.readout_ms, readout, 1.0);
    EXPECT_GE(e.pictures, 10);
    EXPECT_NEAR(e.speed_px_per_ms, 18.0 / 1000.0 * 640.0 / 12.0, 0.02) << "the lure's own speed";
  }
}

TEST(EdgeLean, refuses_a_heat_without_a_straight_upright_edge) {
  // Dogs alone: their heads are round and their legs slant; nothing to measure a lean against.
  const ReadoutEstimate e = estimate_on_track(16.0, false);
  EXPECT_FALSE(e.readout_ms.has_value());
  EXPECT_NE(e.problem.find("upright edge"), std::string::npos) << e.problem;
}

}  // namespace
}  // namespace runora
