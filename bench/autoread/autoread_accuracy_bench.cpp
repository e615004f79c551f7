// The automatic reading against the truth over seeded simulated heats, per picture format and
// realism setting: the pictures a 600-column crop of the camera delivers, through the JPEG codec at
// the recording's quality, read frame by frame (50 fps) or field by field (25 fps interlaced).
// Printed per setting: heats whose order came out right, dogs read, declined and misread, and the
// error of the times read against what a perfect reading would store (the truth plus the elapsed
// rule's 2 ms) and against the bare truth. RUNORA_AUTOREAD_HEATS sets the heats per setting (200).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "autoread/simulated_heat_reading.h"
#include "sim/seeded_random.h"

namespace runora {
namespace {

int heats_per_setting() {
  const char* text = std::getenv("RUNORA_AUTOREAD_HEATS");
  const int n = text != nullptr ? std::atoi(text) : 0;
  return n > 0 ? n : 200;
}

struct Setting {
  const char* name;
  SimFormat format;
  SimRealism realism;
};

struct Tally {
  int heats = 0;
  int heats_order_right = 0;   // every dog read, in the true order (equal times either way)
  int heats_order_partial = 0; // the dogs read stand in their true order, some declined
  int dogs = 0;
  int read = 0;
  int declined = 0;
  int misread = 0;             // read more than 5 ms from the truth
  std::vector<double> errors;  // reading − (truth + 2 ms)
  std::vector<double> raw;     // stored ms − truth
  std::map<std::string, int> reasons;
  std::map<std::string, std::pair<int, int>> by_coat;  // coat: declined, of dogs
  std::array<std::pair<int, int>, 6> by_box{};         // box 1 at index 0: declined, of dogs
};

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(std::lround(p * static_cast<double>(v.size() - 1)))];
}

std::vector<double> absolute(const std::vector<double>& v) {
  std::vector<double> a;
  for (double x : v) a.push_back(std::fabs(x));
  return a;
}

// True when the boxes read stand in their true order; a pair that truly crossed within a
// millisecond may come either way.
bool order_right(const SimulatedReading& r) {
  const std::vector<std::int16_t> order = r.reading.order();
  for (std::size_t i = 1; i < order.size(); ++i) {
    const double a = r.true_crossing_ms[static_cast<std::size_t>(order[i - 1] - 1)];
    const double b = r.true_crossing_ms[static_cast<std::size_t>(order[i] - 1)];
    if (a > b) return false;
  }
  return true;
}

Tally run(const Setting& s, int heats) {
  Tally t;
  SeededRandom phases(std::uint64_t{20261212u} + static_cast<std::uint64_t>(s.format.width) + s.format.fps);
  for (int h = 0; h < heats; ++h) {
    SimulatedReadingOptions o;
    o.seed = static_cast<std::uint32_t>(3000 + h);
    o.format = s.format;
    o.realism = s.realism;
    o.crop_width = std::min(600, s.format.width);
    o.phase_ms = static_cast<std::int32_t>(phases.whole(0, s.format.frame_ms() - 1));
    const SimulatedReading r = read_simulated_heat(o);
    ++t.heats;
    const bool in_order = order_right(r);
    if (in_order && r.reading.boxes_read() == 6) ++t.heats_order_right;
    if (in_order) ++t.heats_order_partial;
    for (const CrossingSeen& c : r.reading.crossings)
      if (c.box == 0) ++t.reasons[std::string("  crossing seen, no jacket told: ") + c.why];
    for (const BoxReading& b : r.reading.boxes) {
      ++t.dogs;
      const auto i = static_cast<std::size_t>(b.box - 1);
      ++t.by_coat[r.coat_names[i]].second;
      ++t.by_box[i].second;
      if (!b.read()) {
        ++t.by_coat[r.coat_names[i]].first;
        ++t.by_box[i].first;
        ++t.declined;
        ++t.reasons[b.problem.substr(0, b.problem.find(" on the dog"))];
        continue;
      }
      ++t.read;
      const double e = *b.time_ms - r.stored_truth_ms[i];
      t.errors.push_back(e);
      t.raw.push_back(b.stored_ms() - r.true_crossing_ms[i]);
      if (std::fabs(e) > 5.0) {
        ++t.misread;
        std::fprintf(stderr, "misread: %s seed %u phase %d ms box %d read %.2f truth %.2f (%+.2f ms)\n", s.name, o.seed, o.phase_ms, b.box,
                     *b.time_ms, r.stored_truth_ms[i], e);
      }
    }
  }
  return t;
}

void print(const Setting& s, const Tally& t) {
  const std::vector<double> a = absolute(t.errors);
  const auto within = [&](double limit) {
    const auto n = std::count_if(a.begin(), a.end(), [&](double x) { return x <= limit; });
    return t.dogs > 0 ? 100.0 * static_cast<double>(n) / t.dogs : 0.0;
  };
  std::printf("%-26s %5d %7.1f%% %7.1f%% %5d %6.1f%% %6.1f%% %5d  %6.2f %6.2f %6.2f  %7.1f%% %7.1f%%  %+6.2f %6.2f\n", s.name,
              t.heats, 100.0 * t.heats_order_right / t.heats, 100.0 * t.heats_order_partial / t.heats, t.dogs,
              100.0 * t.read / t.dogs, 100.0 * t.declined / t.dogs, t.misread, percentile(a, 0.5), percentile(a, 0.95),
              percentile(a, 1.0), within(5.0), 100.0 * (a.empty() ? 0 : std::count_if(a.begin(), a.end(), [](double x) { return x <= 5.0; })) / std::max<std::size_t>(1, a.size()),
              percentile(t.raw, 0.5), percentile(absolute(t.raw), 0.95));
}

void automatic_reading_against_truth(benchmark::State& state) {
  SimRealism crowded = SimRealism::track_camera();
  crowded.lane_overlap = 0.7;
  const Setting settings[] = {
      {"1920x1080@50 track", {1920, 1080, 50, false}, SimRealism::track_camera()},
      {"1920x1080@25i track", {1920, 1080, 25, true}, SimRealism::track_camera()},
      {"720x576@25i track", {720, 576, 25, true}, SimRealism::track_camera()},
      {"1920x1080@50 clean", {1920, 1080, 50, false}, SimRealism::clean()},
      {"1920x1080@50 sharp+steady", {1920, 1080, 50, false}, SimRealism::sharp_and_steady()},
      {"1920x1080@50 overlap 0.7", {1920, 1080, 50, false}, crowded},
  };
  const int heats = heats_per_setting();
  // RUNORA_AUTOREAD_SETTINGS picks settings by their place in the table ("0,1,2"); all by default.
  std::vector<std::size_t> chosen;
  if (const char* pick = std::getenv("RUNORA_AUTOREAD_SETTINGS")) {
    for (const char* p = pick; *p != '\0'; ++p)
      if (*p >= '0' && *p <= '9') chosen.push_back(static_cast<std::size_t>(*p - '0'));
  }
  if (chosen.empty())
    for (std::size_t i = 0; i < std::size(settings); ++i) chosen.push_back(i);
  std::vector<Tally> tallies;
  std::vector<Setting> run_settings;
  for (std::size_t i : chosen)
    if (i < std::size(settings)) run_settings.push_back(settings[i]);
  for (auto _ : state) {
    tallies.clear();
    for (const Setting& s : run_settings) tallies.push_back(run(s, heats));
  }
  std::printf("\nAutomatic reading against the truth, %d seeded heats a setting, 600-column crop, JPEG quality 80\n", heats);
  std::printf("error = time read - (true crossing + 2 ms elapsed rule); raw = stored ms - true crossing\n");
  std::printf("%-26s %5s %8s %8s %5s %7s %7s %5s  %6s %6s %6s  %8s %8s  %6s %6s\n", "setting", "heats", "order", "ord.read",
              "dogs", "read", "declin", ">5ms", "|med|", "|p95|", "|max|", "<=5/dogs", "<=5/read", "raw.md", "raw95");
  for (std::size_t i = 0; i < tallies.size(); ++i) print(run_settings[i], tallies[i]);
  std::printf("\nWhy boxes were declined:\n");
  for (std::size_t i = 0; i < tallies.size(); ++i)
    for (const auto& [reason, n] : tallies[i].reasons) std::printf("  %-26s %5d  %s\n", run_settings[i].name, n, reason.c_str());
  std::printf("\nDeclined by coat and by box (declined of dogs):\n");
  for (std::size_t i = 0; i < tallies.size(); ++i) {
    std::printf("  %-26s", run_settings[i].name);
    for (const auto& [coat, n] : tallies[i].by_coat) std::printf("  %s %d/%d", coat.c_str(), n.first, n.second);
    std::printf("\n  %-26s", "");
    for (std::size_t b = 0; b < 6; ++b) std::printf("  box %zu %d/%d", b + 1, tallies[i].by_box[b].first, tallies[i].by_box[b].second);
    std::printf("\n");
  }
}

BENCHMARK(automatic_reading_against_truth)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace runora
