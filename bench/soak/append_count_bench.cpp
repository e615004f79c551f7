// What it costs that the frame count follows the records during an append: a heat window of 250
// frames of 600x1080 appended with the writer's own counting (every second or 100 records, the
// records synced first, the header through its journal), against the same window counted only at
// the closing.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "capture/heat_frames.h"
#include "recording/recording_event_log.h"
#include "recording/synthetic_frames.h"
#include "recording/video_file_handler.h"

namespace runora {
namespace {

constexpr int kWindowFrames = 250;
const SyntheticFrameFormat kFormat{600, 1080, true};

std::string bench_folder() {
  static const std::string folder = [] {
    auto p = std::filesystem::temp_directory_path() / ("runora_append_count_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(p);
    std::atexit([] { std::filesystem::remove_all(bench_folder()); });
    return p.string();
  }();
  return folder;
}

void BM_append_heat_window(benchmark::State& state) {
  install_recording_event_log([](const std::string&) {});
  HeatFrames& frames = g_Heat_frames();
  frames.clear();
  add_synthetic_frames(frames, kFormat, kWindowFrames, 50, 1'000'000, 36'000'000);
  const bool counted_during_run = state.range(0) != 0;
  const std::string path = bench_folder() + "/append.xw3";
  for (auto _ : state) {
    cls_VideoFile_handler recording;
    recording.File_name(path);
    recording.Cropped_X(kFormat.width);
    recording.Cropped_Y(kFormat.height);
    recording.RGB_interlaced(kFormat.interlaced);
    recording.Initiate_XW3_File(path);
    recording.Calculate_Compressed_Size(frames);
    recording.Close_File();
    if (!counted_during_run) recording.Count_Frames_Every(32767, 24 * 3'600'000);
    recording.Open_xw3_for_Append();
    for (std::int32_t k = 1; k <= frames.count(); ++k) recording.Append_RGB_Frame(k);
    recording.Close_File();
  }
  state.SetLabel(counted_during_run ? "counted during the run" : "counted at the close only");
  state.counters["fps"] = benchmark::Counter(static_cast<double>(kWindowFrames) * static_cast<double>(state.iterations()),
                                             benchmark::Counter::kIsRate);
  frames.clear();
  install_recording_event_log(nullptr);
}
BENCHMARK(BM_append_heat_window)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace runora
