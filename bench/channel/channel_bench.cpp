// What the capture channel costs per frame at 1920x1080 with a 600x1080 crop, each figure also as a
// ratio to a plain memcpy of the cropped bytes timed in the same run: the frame event (time stamps,
// rate, crop) and storing the frame into the heat window; and the memory a stored frame holds.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "capture/capture_hdmi.h"
#include "capture/fake_capture_component.h"
#include "capture/frame_buffer_pool.h"
#include "capture/heat_frames.h"

namespace runora {
namespace {

constexpr std::int32_t kVideoWidth = 1920;
constexpr std::int32_t kVideoHeight = 1080;
constexpr std::int16_t kCropWidth = 600;
constexpr std::int16_t kCropHeight = 1080;
// A heat window of ten seconds at 50 fps; the store benchmark empties the window after as many.
constexpr int kWindowFrames = 500;

std::size_t crop_bytes() { return static_cast<std::size_t>(cDIBSection::bytes_per_scan_line(kCropWidth)) * kCropHeight; }

const std::vector<std::uint8_t>& source_frame() {
  static const std::vector<std::uint8_t> frame = [] {
    std::vector<std::uint8_t> f(static_cast<std::size_t>(cDIBSection::bytes_per_scan_line(kVideoWidth)) * kVideoHeight);
    for (std::size_t i = 0; i < f.size(); ++i) f[i] = static_cast<std::uint8_t>(i * 7 + (i >> 11));
    return f;
  }();
  return frame;
}

FrameView frame_view() {
  return FrameView{source_frame().data(), kVideoWidth, kVideoHeight, cDIBSection::bytes_per_scan_line(kVideoWidth)};
}

// Nanoseconds of one memcpy of the cropped bytes between two warm buffers, best of several runs.
double memcpy_ns() {
  static const double ns = [] {
    std::vector<std::uint8_t> from(crop_bytes(), 1);
    std::vector<std::uint8_t> to(crop_bytes(), 0);
    double best = 1e18;
    for (int run = 0; run < 5; ++run) {
      const auto t0 = std::chrono::steady_clock::now();
      for (int i = 0; i < 50; ++i) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::ClobberMemory();
      }
      const auto t1 = std::chrono::steady_clock::now();
      best = std::min(best, std::chrono::duration<double, std::nano>(t1 - t0).count() / 50.0);
    }
    return best;
  }();
  return ns;
}

// Nanoseconds of one memcpy of the cropped bytes into the next buffer of a heat window of
// kWindowFrames buffers that were written before: what storing must do at least, since a window of
// a gigabyte does not stay in any cache the way one warm destination does.
double window_memcpy_ns() {
  static const double ns = [] {
    std::vector<std::uint8_t> from(crop_bytes(), 1);
    std::vector<std::unique_ptr<std::uint8_t[]>> window;
    for (int i = 0; i < kWindowFrames; ++i) {
      window.push_back(std::make_unique<std::uint8_t[]>(crop_bytes()));  // zeroed: pages are touched
    }
    double best = 1e18;
    for (int run = 0; run < 3; ++run) {
      const auto t0 = std::chrono::steady_clock::now();
      for (auto& to : window) {
        std::memcpy(to.get(), from.data(), from.size());
        benchmark::ClobberMemory();
      }
      const auto t1 = std::chrono::steady_clock::now();
      best = std::min(best, std::chrono::duration<double, std::nano>(t1 - t0).count() / kWindowFrames);
    }
    return best;
  }();
  return ns;
}

struct Channel {
  FakeCaptureComponent* fake = nullptr;
  std::unique_ptr<cls_Capture_HDMI> channel;

  Channel() {
    auto component = std::make_unique<FakeCaptureComponent>(std::vector<FakeCaptureSource>{
        {{"Camera", "bench"}, {VideoFormat{kVideoWidth, kVideoHeight, 200'000, false, "BGR24"}}}});
    fake = component.get();
    channel = std::make_unique<cls_Capture_HDMI>(std::move(component));
    fake->open_source("video:1");
    channel->set_HDMI_Crop(kCropWidth, kCropHeight);
    channel->MaxFrames(0);
    channel->Do_CROP(true);
    channel->Capture_Run();
  }
};

void report(benchmark::State& state, double total_ns, std::int64_t frames) {
  const double per_frame = total_ns / static_cast<double>(frames);
  state.counters["ns_per_frame"] = per_frame;
  state.counters["memcpy_ns"] = memcpy_ns();
  state.counters["ratio_to_memcpy"] = per_frame / memcpy_ns();
}

void BM_PlainMemcpyOfCrop(benchmark::State& state) {
  std::vector<std::uint8_t> from(crop_bytes(), 1);
  std::vector<std::uint8_t> to(crop_bytes(), 0);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(crop_bytes()));
}
BENCHMARK(BM_PlainMemcpyOfCrop);

// The component's frame event: time stamps, rate block, crop into the working picture, HDMIreceived.
void BM_FrameEvent(benchmark::State& state) {
  Channel c;
  const FrameView frame = frame_view();
  double total_ns = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    c.fake->deliver_frame(frame);
    total_ns += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
  }
  report(state, total_ns, state.iterations());
}
BENCHMARK(BM_FrameEvent);

// Storing the working picture with its time stamps into the heat window; the window is emptied
// (untimed) after each ten seconds' worth of frames, as the append at capture end does.
void BM_StoreHDMIBuffer(benchmark::State& state) {
  Channel c;
  c.fake->deliver_frame(frame_view());
  c.channel->Post_linear(true);
  g_Heat_frames().clear();
  double total_ns = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    c.channel->Store_HDMI_Buffer();
    total_ns += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    if (g_Heat_frames().count() >= kWindowFrames) {
      state.PauseTiming();
      g_Heat_frames().clear();
      state.ResumeTiming();
    }
  }
  g_Heat_frames().clear();
  report(state, total_ns, state.iterations());
  state.counters["window_memcpy_ns"] = window_memcpy_ns();
  state.counters["ratio_to_window_memcpy"] = total_ns / static_cast<double>(state.iterations()) / window_memcpy_ns();
}
BENCHMARK(BM_StoreHDMIBuffer);

// Memory held per stored frame: the heap's growth over a heat window, divided by its frames.
void BM_MemoryPerStoredFrame(benchmark::State& state) {
  Channel c;
  c.fake->deliver_frame(frame_view());
  c.channel->Post_linear(true);
  double per_frame = 0;
  for (auto _ : state) {
    g_Heat_frames().clear();
    FrameBufferPool::instance().release_all();  // measure fresh frames, not recycled ones
    const struct mallinfo2 before = mallinfo2();
    for (int i = 0; i < 100; ++i) c.channel->Store_HDMI_Buffer();
    const struct mallinfo2 after = mallinfo2();
    const double held = static_cast<double>((after.uordblks + after.hblkhd) - (before.uordblks + before.hblkhd));
    per_frame = held / 100.0;
    g_Heat_frames().clear();
  }
  state.counters["bytes_per_frame"] = per_frame;
  state.counters["pixel_bytes"] = static_cast<double>(crop_bytes());
  state.counters["overhead_bytes"] = per_frame - static_cast<double>(crop_bytes());
}
BENCHMARK(BM_MemoryPerStoredFrame)->Iterations(3);

}  // namespace
}  // namespace runora
