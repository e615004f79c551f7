// The simulated camera in real time, through the capture channel and the heat frame store, as a
// running heat takes it:
//  - a 200 ms stall of the window's thread during the heat: for every stored frame, how far its
//    time stamp lies from the moment the camera took it, against how late the window's thread got
//    to it (which is what a stamp taken on arrival would have been off by);
//  - a heat at 200 frames a second (1280x720, 576x720 crop): frames taken, stored and dropped, and
//    the append of the whole heat window into a recording afterwards.
// Wall-clock runs on the event loop: the figures depend on the machine's load, and say so.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <unistd.h>
#include <vector>

#include "capture/capture_hdmi.h"
#include "capture/capture_source_registry.h"
#include "capture/device_capture_component.h"
#include "capture/empty_collection.h"
#include "capture/heat_frames.h"
#include "capture/sim_camera_device.h"
#include "capture/sim_camera_provider.h"
#include "platform/clock.h"
#include "recording/video_file_handler.h"
#include "sim/track_simulator.h"

namespace runora {
namespace {

QCoreApplication& bench_app() {
  static int argc = 1;
  static char name[] = "bench_realtime_camera";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  return app;
}

double median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

// The simulated camera in one format, owned by a running channel that stores every frame.
struct LiveCamera {
  TrackSimulator track;
  CaptureSourceRegistry registry;
  DeviceCaptureComponent* component = nullptr;
  std::unique_ptr<cls_Capture_HDMI> channel;
  SimCameraDevice* camera = nullptr;
  std::vector<std::int32_t> handled_at;  // timer value when the window's thread stored each frame

  LiveCamera(int format_index, std::int16_t crop_width, std::int16_t crop_height) {
    bench_app();
    registry.add_provider(std::make_unique<SimCameraProvider>(track));
    auto owned = std::make_unique<DeviceCaptureComponent>(registry);
    component = owned.get();
    channel = std::make_unique<cls_Capture_HDMI>(std::move(owned));
    component->open_source("video:1");
    component->set_format(format_index);
    g_Heat_frames().clear();
    channel->set_HDMIreceived([this] {
      channel->Store_HDMI_Buffer();
      handled_at.push_back(timeGetTime());
    });
    channel->set_HDMI_Crop(crop_width, crop_height);
    channel->MaxFrames(0);
    channel->Post_linear(true);
    channel->Do_CROP(true);
    channel->Capture_Run();
    camera = dynamic_cast<SimCameraDevice*>(component->device());
  }
  ~LiveCamera() {
    channel->Stop_Capture();
    g_Heat_frames().clear();
  }

  void run_events_for(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  }

  // The stored frames' stamps against the camera's timeline, on which it takes one frame every
  // interval from the first (a frame dropped on the way leaves a gap, not a shift): how far each
  // stamp lies from its place there, and how late the window's thread stored the frame after
  // that moment. False when nothing was stored.
  bool timeline(std::int32_t interval_ms, std::vector<double>& stamp_error, std::vector<double>& late) const {
    const HeatFrames& frames = g_Heat_frames();
    if (frames.count() == 0) return false;
    const std::int32_t first = frames.item(1).Capture_Mill();
    for (std::int32_t i = 1; i <= frames.count(); ++i) {
      const std::int32_t stamp = frames.item(i).Capture_Mill();
      const std::int32_t place = (mill_diff(stamp, first) + interval_ms / 2) / interval_ms;
      const std::int32_t taken = mill_add(first, place * interval_ms);
      stamp_error.push_back(std::abs(mill_diff(stamp, taken)));
      late.push_back(mill_diff(handled_at[static_cast<std::size_t>(i - 1)], taken));
    }
    return true;
  }
};

void BM_SimulatedHeatWithA200msWindowStall(benchmark::State& state) {
  double worst_error = 0.0;
  double worst_late = 0.0;
  std::vector<double> errors;
  std::vector<double> lates;
  std::uint64_t dropped = 0;
  std::int32_t stored = 0;
  for (auto _ : state) {
    LiveCamera live(0, 600, 1080);  // 1920x1080 at 50 fps
    live.run_events_for(1000);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the window's thread, blocked
    live.run_events_for(1000);
    std::vector<double> error;
    std::vector<double> late;
    if (!live.timeline(20, error, late)) {
      state.SkipWithError("no frame was stored");
      return;
    }
    for (const double e : error) worst_error = std::max(worst_error, e);
    for (const double l : late) worst_late = std::max(worst_late, l);
    errors.insert(errors.end(), error.begin(), error.end());
    lates.insert(lates.end(), late.begin(), late.end());
    dropped += live.component->counters().dropped;
    stored += g_Heat_frames().count();
  }
  state.counters["frames_stored"] = stored;
  state.counters["frames_dropped"] = static_cast<double>(dropped);
  state.counters["stamp_error_max_ms"] = worst_error;
  state.counters["stamp_error_median_ms"] = median(errors);
  state.counters["arrival_late_max_ms"] = worst_late;
  state.counters["arrival_late_median_ms"] = median(lates);
}
BENCHMARK(BM_SimulatedHeatWithA200msWindowStall)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SimulatedHeatAt200fpsStoredAndAppended(benchmark::State& state) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("runora_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  double frames_taken = 0;
  double frames_stored = 0;
  double dropped = 0;
  double gaps = 0;
  double appended = 0;
  double append_ms = 0;
  for (auto _ : state) {
    LiveCamera live(5, 576, 720);  // 1280x720 at 200 fps
    live.run_events_for(2000);
    live.channel->Post_linear(false);
    std::vector<double> error;
    std::vector<double> late;
    if (!live.timeline(5, error, late)) {
      state.SkipWithError("no frame was stored");
      return;
    }
    HeatFrames& window = g_Heat_frames();
    // Frames missing between the first and the last stored one.
    for (std::int32_t i = 2; i <= window.count(); ++i) {
      const std::int32_t step = mill_diff(window.item(i).Capture_Mill(), window.item(i - 1).Capture_Mill());
      if (step != 5) gaps += (step + 2) / 5 - 1;
    }
    frames_stored += window.count();
    frames_taken += window.count() + static_cast<double>(live.component->counters().dropped);
    dropped += static_cast<double>(live.component->counters().dropped);

    const std::string path = (folder / "heat200.xw3").string();
    QElapsedTimer timer;
    timer.start();
    cls_VideoFile_handler recording;
    recording.File_name(path);
    recording.Cropped_X(576);
    recording.Cropped_Y(720);
    recording.RGB_interlaced(false);
    recording.Initiate_XW3_File(path);
    recording.Running_Fps(live.channel->Running_Fps());
    recording.Write_XML_Header();
    recording.Close_File();
    recording.Calculate_Compressed_Size(window);
    const std::int32_t n = live.channel->Buff_Num();
    recording.Open_xw3_for_Append();
    for (std::int32_t i = 1; i <= n; ++i) recording.Append_RGB_Frame(i);
    recording.Close_File();
    append_ms += static_cast<double>(timer.elapsed());
    if (!Empty_Collection(window)) live.channel->Mark_stopped_after_error();
    cls_VideoFile_handler check;
    if (check.Open_File(path)) appended += check.Num_Frames();
    check.Close_File();
  }
  std::filesystem::remove_all(folder);
  const auto runs = static_cast<double>(state.iterations());
  state.counters["frames_taken"] = frames_taken / runs;
  state.counters["frames_stored"] = frames_stored / runs;
  state.counters["frames_dropped"] = dropped / runs;
  state.counters["frames_missing_in_store"] = gaps / runs;
  state.counters["frames_appended"] = appended / runs;
  state.counters["append_ms"] = append_ms / runs;
}
BENCHMARK(BM_SimulatedHeatAt200fpsStoredAndAppended)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace runora
