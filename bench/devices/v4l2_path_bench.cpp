// What a YUYV 1920x1080 capture stick costs the processor per frame on the V4L2 path: the camera
// backend's own code (dequeue from the driver, libv4lconvert to BGR24, bottom-up rows, buffer given
// back) and then the capture channel's frame event with its 600x1080 centred crop; each figure also
// as the share of one core it takes at 50 frames a second. The conversion alone is timed too.
//
// The device is a scripted stick behind the backend's device layer whose buffers hold
// recorded-looking frames (gradients and sensor noise); the conversion is the machine's
// libv4lconvert, called as the real device layer calls it. Times are the thread's processor time,
// which is what the share of a core means; the wall-clock time is given beside it.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "capture/capture_hdmi.h"
#include "capture/capture_source_registry.h"
#include "capture/device_capture_component.h"
#include "capture/v4l2_device.h"
#include "capture/v4l2_provider.h"
#include "recorded_yuyv_io.h"

namespace runora {
namespace {

using bench::RecordedYuyvIo;

constexpr std::int16_t kCropWidth = 600;
constexpr std::int16_t kCropHeight = 1080;
constexpr double kFramesPerSecond = 50.0;

// The backend's notifier and watchdog want a Qt application; its event loop never runs here, the
// benchmark takes the frames itself as the notifier would.
QCoreApplication& bench_app() {
  static int argc = 1;
  static char name[] = "bench_v4l2_path";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  return app;
}

double thread_cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double wall_ms() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Per-frame figures of a timed loop over `frames` frames.
void report(benchmark::State& state, double cpu_ms, double elapsed_ms, std::int64_t frames) {
  const double per_frame_cpu = cpu_ms / static_cast<double>(frames);
  state.counters["ms_per_frame"] = per_frame_cpu;
  state.counters["wall_ms_per_frame"] = elapsed_ms / static_cast<double>(frames);
  state.counters["core_share_at_50fps"] = per_frame_cpu * kFramesPerSecond / 1000.0;
}

// The top-down BGR24 of a recorded frame as libv4lconvert makes it on its own, for checking what the
// path delivered.
std::vector<std::uint8_t> converted(std::size_t frame) {
  RecordedYuyvIo converter;
  const int fd = converter.open_device(converter.device_paths().front());
  std::vector<std::uint8_t> bgr(std::size_t{RecordedYuyvIo::kWidth} * RecordedYuyvIo::kHeight * 3);
  std::string error;
  const std::vector<std::uint8_t>& yuyv = converter.recorded_frame(frame);
  const std::int64_t written = converter.convert_to_bgr24(fd, RecordedYuyvIo::yuyv_format(), yuyv.data(), yuyv.size(),
                                                          bgr.data(), bgr.size(), error);
  if (written != static_cast<std::int64_t>(bgr.size())) bgr.clear();
  return bgr;
}

// The capture stick opened as "video:1" through the backend's provider and component, owned by a
// capture channel that crops the centre 600x1080 of every frame, capture running.
struct StickChannel {
  std::shared_ptr<RecordedYuyvIo> io = std::make_shared<RecordedYuyvIo>();
  CaptureSourceRegistry registry;  // outlives the channel's component
  DeviceCaptureComponent* component = nullptr;
  std::unique_ptr<cls_Capture_HDMI> channel;
  V4l2Device* device = nullptr;

  StickChannel() {
    bench_app();
    registry.add_provider(std::make_unique<V4l2Provider>(io));
    auto owned = std::make_unique<DeviceCaptureComponent>(registry);
    component = owned.get();
    channel = std::make_unique<cls_Capture_HDMI>(std::move(owned));
    if (!component->open_source("video:1")) return;
    component->set_format(0);
    channel->set_HDMI_Crop(kCropWidth, kCropHeight);
    channel->MaxFrames(0);
    channel->Do_CROP(true);
    channel->Capture_Run();
    device = dynamic_cast<V4l2Device*>(component->device());
  }

  bool streaming() const { return device != nullptr && device->running(); }

  void take_frame() {
    io->make_frame_ready();
    device->read_frames();
  }

  // Takes one frame and checks the working picture holds the centre of the converted recorded
  // frame, so the timed path is known to convert, turn the rows and crop for real.
  std::string check_first_frame() {
    const std::int32_t before = channel->HDMI_events();
    take_frame();
    if (channel->HDMI_events() != before + 1) return "the channel did not get the frame";
    const std::vector<std::uint8_t> bgr = converted(0);
    if (bgr.empty()) return "libv4lconvert refused the recorded frame";
    const cDIBSection& crop = channel->Crop_DIB();
    if (crop.Width() != kCropWidth || crop.Height() != kCropHeight) return "the working picture has the wrong size";
    const std::size_t left = (RecordedYuyvIo::kWidth - static_cast<std::size_t>(kCropWidth)) / 2;
    for (std::int32_t y = 0; y < kCropHeight; ++y) {
      const std::uint8_t* expected = bgr.data() + (static_cast<std::size_t>(y) * RecordedYuyvIo::kWidth + left) * 3;
      if (std::memcmp(crop.row_from_top(y), expected, static_cast<std::size_t>(kCropWidth) * 3) != 0) {
        return "row " + std::to_string(y) + " of the working picture is not the converted frame's";
      }
    }
    return {};
  }
};

// The whole path for one frame: dequeue, convert to BGR24, bottom-up rows, requeue, the channel's
// frame event with the centred crop.
void BM_V4l2Yuyv1080DequeueConvertCrop(benchmark::State& state) {
  StickChannel stick;
  if (!stick.streaming()) {
    state.SkipWithError("the capture stick did not start streaming");
    return;
  }
  if (const std::string problem = stick.check_first_frame(); !problem.empty()) {
    state.SkipWithError(problem.c_str());
    return;
  }
  const std::int32_t events_before = stick.channel->HDMI_events();
  const double cpu0 = thread_cpu_ms();
  const double wall0 = wall_ms();
  for (auto _ : state) stick.take_frame();
  const double cpu_ms = thread_cpu_ms() - cpu0;
  const double elapsed_ms = wall_ms() - wall0;
  if (stick.channel->HDMI_events() - events_before != state.iterations() || stick.device->unconvertible_frames() != 0) {
    state.SkipWithError("frames were lost on the way");
    return;
  }
  report(state, cpu_ms, elapsed_ms, state.iterations());
}
BENCHMARK(BM_V4l2Yuyv1080DequeueConvertCrop)->Unit(benchmark::kMillisecond);

// The backend alone, without the channel: dequeue, convert, bottom-up rows, requeue, hand-over.
void BM_V4l2Yuyv1080DequeueConvert(benchmark::State& state) {
  bench_app();
  auto io = std::make_shared<RecordedYuyvIo>();
  CaptureSourceRegistry registry;
  DeviceCaptureComponent component(registry);
  registry.add_provider(std::make_unique<V4l2Provider>(io));
  std::int64_t delivered = 0;
  component.advise([&delivered](const FrameView& frame) {
    benchmark::DoNotOptimize(frame.pixels);
    ++delivered;
  });
  if (!component.open_source("video:1")) {
    state.SkipWithError("the capture stick was not found");
    return;
  }
  component.run();
  auto* device = dynamic_cast<V4l2Device*>(component.device());
  if (device == nullptr || !device->running()) {
    state.SkipWithError("the capture stick did not start streaming");
    return;
  }
  const double cpu0 = thread_cpu_ms();
  const double wall0 = wall_ms();
  for (auto _ : state) {
    io->make_frame_ready();
    device->read_frames();
  }
  const double cpu_ms = thread_cpu_ms() - cpu0;
  const double elapsed_ms = wall_ms() - wall0;
  if (delivered != state.iterations()) {
    state.SkipWithError("frames were lost on the way");
    return;
  }
  report(state, cpu_ms, elapsed_ms, state.iterations());
}
BENCHMARK(BM_V4l2Yuyv1080DequeueConvert)->Unit(benchmark::kMillisecond);

// libv4lconvert's YUYV to BGR24 of one frame, called as the device layer calls it, nothing else;
// the recorded frames are taken in turn as the driver's buffers would be.
void BM_Yuyv1080ToBgr24Conversion(benchmark::State& state) {
  RecordedYuyvIo converter;
  const int fd = converter.open_device(converter.device_paths().front());
  const v4l2_pix_format format = RecordedYuyvIo::yuyv_format();
  std::vector<std::uint8_t> bgr(std::size_t{RecordedYuyvIo::kWidth} * RecordedYuyvIo::kHeight * 3);
  std::string error;
  std::size_t next = 0;
  bool failed = false;
  const double cpu0 = thread_cpu_ms();
  const double wall0 = wall_ms();
  for (auto _ : state) {
    const std::vector<std::uint8_t>& yuyv = converter.recorded_frame(next++);
    const std::int64_t written =
        converter.convert_to_bgr24(fd, format, yuyv.data(), yuyv.size(), bgr.data(), bgr.size(), error);
    failed = failed || written != static_cast<std::int64_t>(bgr.size());
    benchmark::ClobberMemory();
  }
  const double cpu_ms = thread_cpu_ms() - cpu0;
  const double elapsed_ms = wall_ms() - wall0;
  if (failed) {
    state.SkipWithError(("libv4lconvert refused the frame: " + error).c_str());
    return;
  }
  report(state, cpu_ms, elapsed_ms, state.iterations());
}
BENCHMARK(BM_Yuyv1080ToBgr24Conversion)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace runora
