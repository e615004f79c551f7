// The automatic reading of a 250-frame 600x1080 recording of a simulated heat (track camera, the
// centre of a 1920x1080 picture as the capture channel crops it) against appending those 250 frames
// to the recording, which is what the heat road does just before the reading starts.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "autoread/recording_reading.h"
#include "capture/heat_frames.h"
#include "capture/videobuff_rgb.h"
#include "infra/error_handler.h"
#include "recording/recording_event_log.h"
#include "recording/video_file_handler.h"
#include "sim/track_simulator.h"
#include "strip/finish_strip.h"
#include "support/simulated_heat_window.h"

namespace runora {
namespace {

constexpr int kFrames = 250;
constexpr int kCropWidth = 600;
constexpr int kHeight = 1080;
constexpr std::int32_t kStartMill = 2'000'000;

std::filesystem::path folder() {
  static const std::filesystem::path f = bench::scratch_folder("runora_autoread_bench_");
  return f;
}

// The heat window of 250 frames around the finish, uncompressed, as the capture channel holds it.
void fill_heat_window() {
  HeatFrames& window = g_Heat_frames();
  if (window.count() == kFrames) return;
  window.clear();
  TrackSimulator track(TrackSettings{.seed = 11, .format = SimFormat{1920, kHeight, 50, false},
                                     .realism = SimRealism::track_camera()});
  const double first = track.plan().leader_crossing_ms() - 1500.0;
  SimFrame frame;
  for (int k = 0; k < kFrames; ++k) {
    const double scene = first + 20.0 * k;
    track.render(scene, frame);
    bench::add_centre_crop(window, frame, kCropWidth, kStartMill + 200 + static_cast<std::int32_t>(scene));
  }
}

std::string new_recording(const std::string& name) {
  const std::string p = (folder() / name).string();
  std::filesystem::remove(p);
  cls_VideoFile_handler w;
  w.File_name(p);
  w.Cropped_X(kCropWidth);
  w.Cropped_Y(kHeight);
  w.RGB_interlaced(false);
  w.Initiate_XW3_File(p);
  w.Running_Fps(50);
  w.Runo_start_PC_mill(kStartMill);
  w.Runo_Goal_compensation("200");
  w.Runo_Goal_Finish("300,0,300,1080");
  w.Write_XML_Header();
  w.Close_File();
  return p;
}

void append_frames(const std::string& p) {
  cls_VideoFile_handler w;
  w.File_name(p);
  w.Cropped_X(kCropWidth);
  w.Cropped_Y(kHeight);
  w.Initiate_XW3_File(p);  // re-opens the header written above
  w.Append_Heat_Window();
}

void append_250_frames(benchmark::State& state) {
  fill_heat_window();
  for (auto _ : state) {
    state.PauseTiming();
    const std::string p = new_recording("append.xw3");
    state.ResumeTiming();
    append_frames(p);
  }
}

void read_250_frames_automatically(benchmark::State& state) {
  fill_heat_window();
  static const std::string p = [] {
    const std::string path = new_recording("read.xw3");
    append_frames(path);
    return path;
  }();
  int read = 0;
  for (auto _ : state) {
    cls_VideoFile_handler reader;
    reader.Open_File(p);
    const AutoReading reading = read_recording(strip_source_of(reader, false, GoalLine{{300, 0}, {300, 1080}}));
    read = reading.boxes_read();
    benchmark::DoNotOptimize(reading.boxes.data());
    reader.Close_File();
  }
  state.counters["boxes read"] = read;
}

BENCHMARK(append_250_frames)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(read_250_frames_automatically)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace runora
