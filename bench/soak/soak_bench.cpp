// A race day compressed: heats of the track simulator back to back, each through the capture
// channel, the heat frame store, the append into a new recording, a reopening, a click for every
// box and a second reopening that must find the six times. After every heat: resident memory, open
// file descriptors, frames lost (appended but not offered on reopening) and results lost. Memory
// after the last heat must stay within 2 % of memory after heat 50: nothing may grow per heat.
//
// RUNORA_SOAK_HEATS sets the number of heats (default 500).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "infra/error_handler.h"
#include "platform/scripted_prompter.h"
#include "recording/recording_event_log.h"
#include "recording/video_file_handler.h"
#include "sim/simulated_heat_recorder.h"

namespace runora {
namespace {

constexpr int kSettledHeat = 50;

QCoreApplication& bench_app() {
  static int argc = 1;
  static char name[] = "bench_soak";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  return app;
}

std::int64_t resident_kB() {
  std::ifstream statm("/proc/self/statm");
  std::int64_t size = 0;
  std::int64_t resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

int open_descriptors() {
  int n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n - 1;  // the listing's own descriptor
}

int heats_to_run() {
  const char* text = std::getenv("RUNORA_SOAK_HEATS");
  const int heats = text != nullptr ? std::atoi(text) : 500;
  return heats > kSettledHeat ? heats : kSettledHeat + 1;
}

struct HeatOutcome {
  int frames_lost = 0;
  int results_lost = 0;
};

HeatOutcome run_heat(const std::string& path, int heat) {
  SimulatedHeatOptions options;
  options.path = path;
  options.format = {720, 576, 25, true};
  options.crop_width = 160;
  options.crop_height = 576;
  options.seed = static_cast<std::uint32_t>(heat);
  options.race_length_m = 50;
  const SimulatedHeatResult heat_result = record_simulated_heat(options);

  HeatOutcome outcome;
  {
    cls_VideoFile_handler recording;
    if (!recording.Open_File(path)) return {heat_result.frames_appended, 6};
    outcome.frames_lost = heat_result.frames_appended - recording.Num_Frames();
    for (std::int16_t box = 1; box <= 6; ++box) {
      recording.Runo_Heat_time(box, false, heat_result.true_goal_ms[static_cast<std::size_t>(box - 1)]);
      recording.Write_XML_Header();  // one click: one header write
    }
  }
  cls_VideoFile_handler again;
  if (!again.Open_File(path)) return {heat_result.frames_appended, 6};
  for (std::int16_t box = 1; box <= 6; ++box)
    if (again.Runo_Heat_time(box, false) != heat_result.true_goal_ms[static_cast<std::size_t>(box - 1)])
      ++outcome.results_lost;
  return outcome;
}

void BM_race_day_soak(benchmark::State& state) {
  bench_app();
  auto prompter = std::make_shared<ScriptedPrompter>();
  install_prompter(prompter);
  int failures = 0;
  install_error_report_sink([&](const FailureRecord& r) {
    ++failures;
    std::fprintf(stderr, "soak: error %d in %s: %s\n", r.number, r.location.c_str(), r.description.c_str());
  });
  install_recording_event_log([](const std::string&) {});

  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("runora-soak-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const int heats = heats_to_run();
  for (auto _ : state) {
    std::int64_t rss_settled = 0;
    std::int64_t rss_last = 0;
    int fds_settled = 0;
    int fds_last = 0;
    int frames_lost = 0;
    int results_lost = 0;
    std::fprintf(stderr, "%6s %10s %5s %12s %13s\n", "heat", "rss kB", "fds", "frames lost", "results lost");
    for (int heat = 1; heat <= heats; ++heat) {
      // A new file per heat, as on the day; the one before last is removed so the disk does not fill.
      const std::string path = (folder / ("heat" + std::to_string(heat % 2) + ".xw3")).string();
      std::filesystem::remove(path);
      const HeatOutcome outcome = run_heat(path, heat);
      prompter->shown.clear();
      frames_lost += outcome.frames_lost;
      results_lost += outcome.results_lost;
      rss_last = resident_kB();
      fds_last = open_descriptors();
      if (heat == kSettledHeat) {
        rss_settled = rss_last;
        fds_settled = fds_last;
      }
      if (heat == 1 || heat % 50 == 0 || outcome.frames_lost != 0 || outcome.results_lost != 0)
        std::fprintf(stderr, "%6d %10lld %5d %12d %13d\n", heat, static_cast<long long>(rss_last), fds_last,
                     outcome.frames_lost, outcome.results_lost);
    }
    const double growth = 100.0 * static_cast<double>(rss_last - rss_settled) / static_cast<double>(rss_settled);
    state.counters["heats"] = heats;
    state.counters["rss_after_heat_50_kB"] = static_cast<double>(rss_settled);
    state.counters["rss_after_last_heat_kB"] = static_cast<double>(rss_last);
    state.counters["rss_growth_pct"] = growth;
    state.counters["fds_after_heat_50"] = fds_settled;
    state.counters["fds_after_last_heat"] = fds_last;
    state.counters["frames_lost"] = frames_lost;
    state.counters["results_lost"] = results_lost;
    state.counters["failures_reported"] = failures;
    if (growth > 2.0 || fds_last != fds_settled || frames_lost != 0 || results_lost != 0 || failures != 0)
      state.SkipWithError("the soak run grew, leaked descriptors or lost frames or results");
  }
  std::filesystem::remove_all(folder);
  install_error_report_sink(nullptr);
  install_recording_event_log(nullptr);
  install_prompter(nullptr);
}

BENCHMARK(BM_race_day_soak)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace runora
