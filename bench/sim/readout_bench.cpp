// The readout estimate against the readout simulated: seeded heats of the track camera with the
// lure on its post, the pictures cropped to the middle 600 columns as a recording stores them, the
// estimate over the frames in which the lure crosses (timing and picture as the recording has them,
// without the JPEG step). Prints the estimates' distribution for 8, 16 and 24 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "readout/edge_lean.h"
#include "sim/track_simulator.h"

namespace runora {
namespace {

// Measures how closely the edge-lean estimator recovers the readout time the simulator was given.
// For each heat, estimate_heat renders a seeded track-camera scene with the lure and builds the
// still-scene model from 15 evenly spread frames, each cropped to the centre by cropped_luma. It
// then feeds the estimator every frame from shortly before the lure enters the crop until shortly
// after it leaves. readout_estimate runs 12 heats per case and prints the minimum, median, maximum
// and worst absolute error, counting heats without an estimate separately.
constexpr int kHeats = 12;
constexpr std::int32_t kCropWidth = 600;

LumaPicture cropped_luma(const SimFrame& frame, double time_ms) {
  LumaPicture p;
  p.time_ms = time_ms;
  p.width = std::min(kCropWidth, frame.width());
  p.rows = frame.height();
  // Centres the crop: a 1920-wide frame gives left = (1920 - 600) / 2 = 660. A frame narrower than
  // 600 keeps its full width, with left = 0.
  const std::int32_t left = (frame.width() - p.width) / 2;
  p.luma.resize(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.rows));
  for (std::int32_t y = 0; y < p.rows; ++y) {
    // Rows are 3 bytes per pixel, so the column offset is scaled by 3.
    bgr_row_to_luma(frame.row_from_top(y) + 3 * left, p.width,
                    p.luma.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width));
  }
  return p;
}

double estimate_heat(const SimFormat& format, double readout_ms, std::uint32_t seed) {
  SimRealism realism = SimRealism::track_camera();
  realism.readout_ms = readout_ms;
  realism.lure = true;
  TrackSimulator track(TrackSettings{.seed = seed, .format = format, .realism = realism});
  // The moment the lure reaches the line, kLureLead_ms before the leader's crossing.
  const double lure_at_line = track.plan().leader_crossing_ms() - TrackSimulator::kLureLead_ms;
  // The recording runs from a second before the leader: the still scene from frames spread over it.
  const double first = track.plan().leader_crossing_ms() - 1000.0;
  const double last = static_cast<double>(track.plan().last_crossing_ms()) + 300.0;
  SimFrame frame;
  std::vector<LumaPicture> samples;
  for (int i = 0; i < 15; ++i) {
    // Dividing by 14 puts the 15 samples from first to last inclusive.
    const double t = first + (last - first) * i / 14.0;
    track.render(t, frame);
    samples.push_back(cropped_luma(frame, t));
  }
  EdgeLeanEstimator estimator(EdgeLeanEstimator::still_scene(samples));
  // The time the lure takes to cross half the crop (300 px), at kLureSpeed_m_per_s / 1000 * width
  // / 12 pixels per ms.
  const double half_crop_ms = kCropWidth / 2.0 / (TrackSimulator::kLureSpeed_m_per_s / 1000.0 * format.width / 12.0);
  const double frame_ms = 1000.0 / format.fps;
  // The start is the first time on the frame grid from `first` at or after the lure's entry minus
  // 40 ms, so every picture falls on that grid.
  for (double t = first + std::ceil((lure_at_line - half_crop_ms - 40.0 - first) / frame_ms) * frame_ms;
       t <= lure_at_line + half_crop_ms + 40.0; t += frame_ms) {
    track.render(t, frame);
    estimator.add(cropped_luma(frame, t));
  }
  const ReadoutEstimate e = estimator.estimate();
  // A heat without an estimate becomes NaN, which readout_estimate counts as failed.
  return e.readout_ms ? *e.readout_ms : std::nan("");
}

void readout_estimate(benchmark::State& state) {
  struct Case {
    const char* name;
    SimFormat format;
    double readout_ms;
  };
  const Case cases[] = {{"1920x1080@50", {1920, 1080, 50, false}, 8.0},
                        {"1920x1080@50", {1920, 1080, 50, false}, 16.0},
                        {"1920x1080@25", {1920, 1080, 25, false}, 8.0},
                        {"1920x1080@25", {1920, 1080, 25, false}, 16.0},
                        {"1920x1080@25", {1920, 1080, 25, false}, 24.0}};
  std::vector<std::vector<double>> estimates;
  for (auto _ : state) {
    estimates.clear();
    for (const Case& c : cases) {
      std::vector<double> e;
      // Seeds 500 to 511, the same for every case.
      for (int h = 0; h < kHeats; ++h) e.push_back(estimate_heat(c.format, c.readout_ms, 500u + static_cast<std::uint32_t>(h)));
      estimates.push_back(std::move(e));
    }
  }
  std::printf("\nReadout estimate over %d seeded heats each, track camera with the lure, 600 px crop (ms)\n", kHeats);
  std::printf("%-14s %9s %6s  %7s %7s %7s  %9s\n", "format", "simulated", "heats", "min", "median", "max", "|err|max");
  for (std::size_t i = 0; i < estimates.size(); ++i) {
    std::vector<double> e = estimates[i];
    // Failed heats are counted before their NaNs are removed.
    const auto failed = std::count_if(e.begin(), e.end(), [](double v) { return std::isnan(v); });
    e.erase(std::remove_if(e.begin(), e.end(), [](double v) { return std::isnan(v); }), e.end());
    std::sort(e.begin(), e.end());
    double worst = 0.0;
    for (double v : e) worst = std::max(worst, std::fabs(v - cases[i].readout_ms));
    // For an even count the median is the upper middle value, e.g. index 6 of 12. An empty set
    // prints zeros.
    std::printf("%-14s %9.1f %6zu  %7.2f %7.2f %7.2f  %9.2f%s\n", cases[i].name, cases[i].readout_ms, e.size(),
                e.empty() ? 0.0 : e.front(), e.empty() ? 0.0 : e[e.size() / 2], e.empty() ? 0.0 : e.back(), worst,
                failed > 0 ? "  (some heats measured nothing)" : "");
  }
}

BENCHMARK(readout_estimate)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace runora
