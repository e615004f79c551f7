// Building the finish strip of a 500-frame 600x1080 recording of a simulated heat (track camera
// settings, the centre of a 1920x1080 picture as the capture channel crops it) against opening the
// recording and decoding every frame once, which is what any reading of all its pictures costs.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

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

constexpr int kFrames = 500;
constexpr int kCropWidth = 600;
constexpr int kHeight = 1080;
constexpr std::int32_t kStartMill = 2'000'000;

const std::string& recording_path() {
  static const std::string path = [] {
    const std::string p = (bench::scratch_folder("runora_strip_bench_") / "heat.xw3").string();

    TrackSimulator track(TrackSettings{.seed = 11, .format = SimFormat{1920, kHeight, 50, false},
                                       .realism = SimRealism::track_camera()});
    cls_VideoFile_handler w;
    w.File_name(p);
    w.Cropped_X(kCropWidth);
    w.Cropped_Y(kHeight);
    w.RGB_interlaced(false);
    w.Initiate_XW3_File(p);
    w.Running_Fps(50);
    w.Runo_start_PC_mill(kStartMill);
    w.Runo_Goal_Finish("300,0,300,1079");
    w.Write_XML_Header();
    w.Close_File();
    // The ten seconds around the finish, appended fifty frames at a time to keep memory small.
    const double first = track.plan().leader_crossing_ms() - 4000.0;
    SimFrame frame;
    HeatFrames& window = g_Heat_frames();
    for (int chunk = 0; chunk < kFrames / 50; ++chunk) {
      window.clear();
      for (int k = 0; k < 50; ++k) {
        const double scene = first + 20.0 * (chunk * 50 + k);
        track.render(scene, frame);
        bench::add_centre_crop(window, frame, kCropWidth, kStartMill + 200 + static_cast<std::int32_t>(scene));
      }
      w.Append_Heat_Window();
    }
    window.clear();
    return p;
  }();
  return path;
}

void open_and_decode_every_frame(benchmark::State& state) {
  const std::string& path = recording_path();
  for (auto _ : state) {
    cls_VideoFile_handler reader;
    reader.Open_File(path);
    for (std::int32_t f = 1; f <= reader.Num_Frames(); ++f) reader.Read_RGB_sample(f, true);
    benchmark::DoNotOptimize(reader.Decoded_Picture().DIBSectionBitsPtr());
    reader.Close_File();
  }
}

void build_strip(benchmark::State& state) {
  const std::string& path = recording_path();
  for (auto _ : state) {
    cls_VideoFile_handler reader;
    reader.Open_File(path);
    const FinishStrip strip = build_finish_strip(strip_source_of(reader, false, GoalLine{{300, 0}, {300, 1079}}));
    benchmark::DoNotOptimize(strip.picture.DIBSectionBitsPtr());
    state.counters["columns"] = strip.picture.Width();
    reader.Close_File();
  }
}

void build_strip_slanted(benchmark::State& state) {
  const std::string& path = recording_path();
  for (auto _ : state) {
    cls_VideoFile_handler reader;
    reader.Open_File(path);
    // A line leaning 60 pixels over the picture's height: a wider band of columns to decode.
    const FinishStrip strip = build_finish_strip(strip_source_of(reader, false, GoalLine{{270, 0}, {330, 1079}}));
    benchmark::DoNotOptimize(strip.picture.DIBSectionBitsPtr());
    reader.Close_File();
  }
}

BENCHMARK(open_and_decode_every_frame)->Unit(benchmark::kMillisecond);
BENCHMARK(build_strip)->Unit(benchmark::kMillisecond);
BENCHMARK(build_strip_slanted)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace runora
