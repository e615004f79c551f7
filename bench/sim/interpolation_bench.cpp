// The two-click reading against the truth over seeded simulated heats with the track camera's
// settings: for every dog the nose is marked where the simulator's geometry puts it on the last
// picture before the line and on the first at or past it, at the moment the camera saw the nose's
// row (the track camera reads its rows over 16 ms), and the crossing interpolated as the review
// does: each mark timed by the readout set for the camera (timing/row_time), the picture's own
// time when the setting is 0. The second table shows what the setting removes.
// Two kinds of mark: exact (the geometry itself) and clicked (the nose put on the whole pixel a
// click lands on). The stored time also carries the elapsed-time rule's 2 ms and the rounding to
// whole milliseconds; both distributions are printed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "review/goal_line_rules.h"
#include "sim/seeded_random.h"
#include "sim/track_simulator.h"
#include "timing/interpolated_crossing.h"
#include "timing/row_time.h"

namespace runora {
namespace {

constexpr int kHeats = 250;
constexpr double kElapsedRule_ms = 2.0;  // frame_elapsed_mill adds 2 ms to every picture's time

struct Errors {
  std::vector<double> interpolated;  // reading − truth, exact marks
  std::vector<double> clicked;       // reading − truth, marks on whole pixels
  std::vector<double> stored;        // stored ms − truth, clicked marks, elapsed rule included
  int refused = 0;
};

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const auto i = static_cast<std::size_t>(std::lround(p * static_cast<double>(v.size() - 1)));
  return v[i];
}

void print_row(const char* format, const char* kind, const std::vector<double>& e) {
  std::vector<double> a(e.size());
  std::transform(e.begin(), e.end(), a.begin(), [](double x) { return std::fabs(x); });
  const double within3 =
      static_cast<double>(std::count_if(a.begin(), a.end(), [](double x) { return x <= 3.0; })) / static_cast<double>(a.size());
  std::printf("%-22s %-13s %5zu  %+7.3f %+7.3f %+7.3f  %6.3f %6.3f %6.3f  %6.2f%%\n", format, kind, e.size(),
              percentile(e, 0.0), percentile(e, 0.5), percentile(e, 1.0), percentile(a, 0.5), percentile(a, 0.95),
              percentile(a, 1.0), 100.0 * within3);
}

// readout_setting: the camera's "Readout time (ms)" as the review knows it.
Errors run_heats(const SimFormat& format, const SimRealism& realism, double readout_setting) {
  Errors errors;
  SeededRandom phases(std::uint64_t{20240518u} + static_cast<std::uint64_t>(format.width));
  for (int h = 0; h < kHeats; ++h) {
    TrackSimulator track(TrackSettings{.seed = static_cast<std::uint32_t>(1000 + h), .format = format,
                                       .realism = realism});
    const double step = format.interlaced ? format.field_ms() : format.frame_ms();  // between pictures
    const double phase = phases.uniform(0.0, format.frame_ms());  // where the frames fall against the race
    const auto line_x = static_cast<std::int16_t>(track.line_x());
    const GoalLine line{{line_x, 0}, {line_x, static_cast<std::int16_t>(format.height - 1)}};
    for (int box = 1; box <= 6; ++box) {
      const double truth = track.true_crossing_ms(box);
      const double y = track.nose_y(box);
      const auto nose_row = static_cast<std::int32_t>(std::floor(y));
      // The pictures in time order: frames, or each frame's two fields when read by fields. A
      // picture's time stamp is its top row's moment; the nose's row was seen when row_time_ms says
      // (a field's rows: the row of its own parity at the nose's height).
      const auto stamp = [&](std::int64_t k) {
        if (!format.interlaced) return phase + static_cast<double>(k) * format.frame_ms();
        return phase + static_cast<double>(k / 2) * format.frame_ms() + static_cast<double>(k % 2) * format.field_ms();
      };
      const auto camera_row = [&](std::int64_t k) {
        if (!format.interlaced) return nose_row;
        const std::int32_t row = nose_row / 2 * 2 + static_cast<std::int32_t>(k % 2);
        return row < format.height ? row : row - 2;
      };
      const auto seen = [&](std::int64_t k) {
        const double frame_stamp = format.interlaced ? stamp(k - k % 2) : stamp(k);
        return track.row_time_ms(frame_stamp, camera_row(k));
      };
      auto k = static_cast<std::int64_t>(std::floor((truth - phase) / step)) - 2;
      while (seen(k) < truth) ++k;
      // What the review makes of a mark at the nose: the picture's time, and the row's share of the
      // readout set for the camera.
      const auto reviewed = [&](std::int64_t pk, double mark_y) {
        return seen_at_ms(stamp(pk), mark_y, format.height, format.interlaced, format.interlaced && pk % 2 == 1,
                          CameraRows{readout_setting});
      };
      const NoseMark before{reviewed(k - 1, y), track.nose_x(box, seen(k - 1)), y};
      const NoseMark after{reviewed(k, y), track.nose_x(box, seen(k)), y};
      const InterpolatedCrossing exact = interpolate_crossing(before, after, line);
      // A click lands on a whole pixel: the nose's pixel is the one its edge lies in.
      const NoseMark before_click{reviewed(k - 1, std::floor(y)), std::floor(before.x) + 0.5, std::floor(y)};
      const NoseMark after_click{reviewed(k, std::floor(y)), std::floor(after.x) + 0.5, std::floor(y)};
      const InterpolatedCrossing clicked = interpolate_crossing(before_click, after_click, line);
      if (!exact.time_ms || !clicked.time_ms) {
        ++errors.refused;
        continue;
      }
      errors.interpolated.push_back(*exact.time_ms - truth);
      errors.clicked.push_back(*clicked.time_ms - truth);
      errors.stored.push_back(std::lround(*clicked.time_ms + kElapsedRule_ms) - truth);
    }
  }
  return errors;
}

void two_click_against_truth(benchmark::State& state) {
  const SimFormat formats[] = {{1920, 1080, 50, false}, {1920, 1080, 25, true}, {720, 576, 25, true}};
  const char* names[] = {"1920x1080@50 frames", "1920x1080@25i fields", "720x576@25i fields"};
  std::vector<Errors> all;
  std::vector<Errors> unset;  // the same heats read with the readout setting left at 0
  const SimRealism camera = SimRealism::track_camera();
  for (auto _ : state) {
    all.clear();
    unset.clear();
    for (const SimFormat& f : formats) {
      all.push_back(run_heats(f, camera, camera.readout_ms));
      unset.push_back(run_heats(f, camera, 0.0));
    }
  }
  std::printf("\nTwo-click reading against the truth, %d seeded heats a format, track camera settings, a %.0f ms "
              "readout simulated and set (ms)\n",
              kHeats, camera.readout_ms);
  std::printf("%-22s %-13s %5s  %7s %7s %7s  %6s %6s %6s  %7s\n", "format", "marks", "dogs", "min", "median", "max",
              "|med|", "|p95|", "|max|", "<=3ms");
  for (std::size_t i = 0; i < all.size(); ++i) {
    print_row(names[i], "exact", all[i].interpolated);
    print_row(names[i], "clicked", all[i].clicked);
    print_row(names[i], "stored (+2)", all[i].stored);
    if (all[i].refused > 0) std::printf("%-22s refused: %d\n", names[i], all[i].refused);
    state.counters[std::string(names[i]) + " |max| clicked ms"] = percentile(
        [&] {
          std::vector<double> a;
          for (double e : all[i].clicked) a.push_back(std::fabs(e));
          return a;
        }(),
        1.0);
  }
  std::printf("\nThe same heats read with the readout setting left at 0 (the picture's time for every row) (ms)\n");
  std::printf("%-22s %-13s %5s  %7s %7s %7s  %6s %6s %6s  %7s\n", "format", "marks", "dogs", "min", "median", "max",
              "|med|", "|p95|", "|max|", "<=3ms");
  for (std::size_t i = 0; i < unset.size(); ++i) {
    print_row(names[i], "clicked", unset[i].clicked);
    print_row(names[i], "stored (+2)", unset[i].stored);
  }
  // A global shutter, as the simulator had it before: the reading the setting of 0 is right for.
  SimRealism global = camera;
  global.readout_ms = 0.0;
  const Errors before = run_heats(formats[0], global, 0.0);
  std::printf("\nGlobal shutter (readout 0 simulated and set)\n");
  print_row(names[0], "clicked", before.clicked);
}

BENCHMARK(two_click_against_truth)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace runora
