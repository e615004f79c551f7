// Rendering one simulated camera frame: it must stay well below the 20 ms between frames at 50 fps.
#include <benchmark/benchmark.h>

#include "sim/track_simulator.h"

namespace runora {
namespace {

void render_frame(benchmark::State& state, SimFormat format, SimRealism realism) {
  TrackSimulator track(TrackSettings{.seed = 3, .format = format, .realism = realism});
  SimFrame frame;
  // All six dogs in the picture, around the leader's crossing.
  double t = track.plan().leader_crossing_ms() - 200.0;
  for (auto _ : state) {
    track.render(t, frame);
    benchmark::DoNotOptimize(frame.data());
    t += 1.0;
    if (t > track.plan().leader_crossing_ms() + 200.0) t -= 400.0;
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(frame.size_bytes()));
}

void empty_track(benchmark::State& state) {
  TrackSimulator track(TrackSettings{.format = SimFormat{1920, 1080, 50, false}});
  SimFrame frame;
  for (auto _ : state) {
    track.render(0.0, frame);
    benchmark::DoNotOptimize(frame.data());
  }
}

BENCHMARK_CAPTURE(render_frame, hd_1920x1080_50, SimFormat{1920, 1080, 50, false}, SimRealism::clean())
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(render_frame, hd_1920x1080_25i, SimFormat{1920, 1080, 25, true}, SimRealism::clean())
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(render_frame, pal_720x576_25i, SimFormat{720, 576, 25, true}, SimRealism::clean())
    ->Unit(benchmark::kMillisecond);
// The track camera's picture: blur, light and noise on top of the drawing.
BENCHMARK_CAPTURE(render_frame, track_camera_1920x1080_50, SimFormat{1920, 1080, 50, false},
                  SimRealism::track_camera())
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(render_frame, track_camera_720x576_25i, SimFormat{720, 576, 25, true}, SimRealism::track_camera())
    ->Unit(benchmark::kMillisecond);
BENCHMARK(empty_track)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace runora
