// What a YUYV 1920x1080 capture stick costs the processor per frame on the V4L2 path: the camera
// backend's capture thread (dequeue from the driver, one-pass conversion of the 600x1080 crop window
// only, bottom-up rows, buffer given back, hand-over through the queue) and then the capture
// channel's frame event on the window's thread; each figure also as the share of one core it takes
// at 50 frames a second. libv4lconvert's conversion of a whole frame, the path before, is timed
// too for comparison.
//
// The device is a scripted stick behind the backend's device layer whose buffers hold
// recorded-looking frames (gradients and sensor noise). Processor times are the process's (both
// threads) and the window thread's own; the wall-clock time per frame is given beside them.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include <libyuv/convert_argb.h>
#include <libyuv/convert_from_argb.h>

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

// The hand-over to the window's thread goes through Qt's event queue.
QCoreApplication& bench_app() {
  static int argc = 1;
  static char name[] = "bench_v4l2_path";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  return app;
}

double cpu_ms(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double wall_ms() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The top-down BGR24 of a recorded frame as libyuv converts the whole frame in one call, for
// checking what the path delivered.
std::vector<std::uint8_t> whole_frame_by_libyuv(std::size_t frame) {
  RecordedYuyvIo source;
  const std::vector<std::uint8_t>& yuyv = source.recorded_frame(frame);
  std::vector<std::uint8_t> argb(std::size_t{RecordedYuyvIo::kWidth} * RecordedYuyvIo::kHeight * 4);
  std::vector<std::uint8_t> bgr(std::size_t{RecordedYuyvIo::kWidth} * RecordedYuyvIo::kHeight * 3);
  libyuv::YUY2ToARGB(yuyv.data(), RecordedYuyvIo::kWidth * 2, argb.data(), RecordedYuyvIo::kWidth * 4,
                     RecordedYuyvIo::kWidth, RecordedYuyvIo::kHeight);
  libyuv::ARGBToRGB24(argb.data(), RecordedYuyvIo::kWidth * 4, bgr.data(), RecordedYuyvIo::kWidth * 3,
                      RecordedYuyvIo::kWidth, RecordedYuyvIo::kHeight);
  return bgr;
}

// The top-down BGR24 of a recorded frame as libv4lconvert makes it on its own.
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

  // One frame from the driver through the capture thread to the channel; false when it did not
  // arrive within a second.
  bool take_frame() {
    const std::int32_t before = channel->HDMI_events();
    io->make_frame_ready();
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (channel->HDMI_events() == before) {
      if (std::chrono::steady_clock::now() > give_up) return false;
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
  }

  // Takes one frame and checks the working picture holds exactly the centre of the recorded frame
  // converted whole by libyuv, so the timed path is known to convert, turn the rows and crop for
  // real. Also tells how far libv4lconvert's conversion of the same frame lies from it: its YUYV
  // formula leaves out the expansion of video-range luma, so its pictures are flatter.
  std::string check_first_frame(int& levels_off_libv4lconvert) {
    if (!take_frame()) return "the channel did not get the frame";
    const std::vector<std::uint8_t> exact = whole_frame_by_libyuv(0);
    const std::vector<std::uint8_t> old_path = converted(0);
    if (old_path.empty()) return "libv4lconvert refused the recorded frame";
    const cDIBSection& crop = channel->Crop_DIB();
    if (crop.Width() != kCropWidth || crop.Height() != kCropHeight) return "the working picture has the wrong size";
    const std::size_t left = (RecordedYuyvIo::kWidth - static_cast<std::size_t>(kCropWidth)) / 2;
    const auto row_bytes = static_cast<std::size_t>(kCropWidth) * 3;
    levels_off_libv4lconvert = 0;
    for (std::int32_t y = 0; y < kCropHeight; ++y) {
      const std::size_t at = (static_cast<std::size_t>(y) * RecordedYuyvIo::kWidth + left) * 3;
      const std::uint8_t* got = crop.row_from_top(y);
      if (std::memcmp(got, exact.data() + at, row_bytes) != 0) {
        return "row " + std::to_string(y) + " of the working picture is not the converted frame's";
      }
      for (std::size_t i = 0; i < row_bytes; ++i) {
        levels_off_libv4lconvert = std::max(levels_off_libv4lconvert, std::abs(int{got[i]} - int{old_path[at + i]}));
      }
    }
    return {};
  }
};

// The whole path for one frame: dequeue, crop conversion and hand-over on the capture thread, the
// channel's frame event on the window's thread.
void BM_V4l2Yuyv1080CaptureThreadToChannel(benchmark::State& state) {
  StickChannel stick;
  if (!stick.streaming()) {
    state.SkipWithError("the capture stick did not start streaming");
    return;
  }
  int difference = 0;
  if (const std::string problem = stick.check_first_frame(difference); !problem.empty()) {
    state.SkipWithError(problem.c_str());
    return;
  }
  const double process0 = cpu_ms(CLOCK_PROCESS_CPUTIME_ID);
  const double window0 = cpu_ms(CLOCK_THREAD_CPUTIME_ID);
  const double wall0 = wall_ms();
  bool lost = false;
  for (auto _ : state) lost = !stick.take_frame() || lost;
  const double process_ms = cpu_ms(CLOCK_PROCESS_CPUTIME_ID) - process0;
  const double window_ms = cpu_ms(CLOCK_THREAD_CPUTIME_ID) - window0;
  const double elapsed_ms = wall_ms() - wall0;
  if (lost || stick.device->unconvertible_frames() != 0 || stick.device->dropped_frames() != 0) {
    state.SkipWithError("frames were lost on the way");
    return;
  }
  const auto frames = static_cast<double>(state.iterations());
  state.counters["ms_per_frame"] = process_ms / frames;
  state.counters["window_thread_ms_per_frame"] = window_ms / frames;
  state.counters["wall_ms_per_frame"] = elapsed_ms / frames;
  state.counters["core_share_at_50fps"] = process_ms / frames * kFramesPerSecond / 1000.0;
  state.counters["window_core_share_at_50fps"] = window_ms / frames * kFramesPerSecond / 1000.0;
  state.counters["levels_off_libv4lconvert"] = difference;
}
BENCHMARK(BM_V4l2Yuyv1080CaptureThreadToChannel)->Unit(benchmark::kMillisecond);

// libv4lconvert's YUYV to BGR24 of one whole frame, as the device layer called it for every frame
// before only the crop was converted; now only formats nothing faster takes go this way.
void BM_Yuyv1080WholeFrameLibv4lconvert(benchmark::State& state) {
  RecordedYuyvIo converter;
  const int fd = converter.open_device(converter.device_paths().front());
  const v4l2_pix_format format = RecordedYuyvIo::yuyv_format();
  std::vector<std::uint8_t> bgr(std::size_t{RecordedYuyvIo::kWidth} * RecordedYuyvIo::kHeight * 3);
  std::string error;
  std::size_t next = 0;
  bool failed = false;
  const double cpu0 = cpu_ms(CLOCK_THREAD_CPUTIME_ID);
  for (auto _ : state) {
    const std::vector<std::uint8_t>& yuyv = converter.recorded_frame(next++);
    const std::int64_t written =
        converter.convert_to_bgr24(fd, format, yuyv.data(), yuyv.size(), bgr.data(), bgr.size(), error);
    failed = failed || written != static_cast<std::int64_t>(bgr.size());
    benchmark::ClobberMemory();
  }
  const double per_frame = (cpu_ms(CLOCK_THREAD_CPUTIME_ID) - cpu0) / static_cast<double>(state.iterations());
  if (failed) {
    state.SkipWithError(("libv4lconvert refused the frame: " + error).c_str());
    return;
  }
  state.counters["ms_per_frame"] = per_frame;
  state.counters["core_share_at_50fps"] = per_frame * kFramesPerSecond / 1000.0;
}
BENCHMARK(BM_Yuyv1080WholeFrameLibv4lconvert)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace runora
