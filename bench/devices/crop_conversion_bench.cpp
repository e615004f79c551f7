// Converting only the crop window of a camera frame, against the cheapest thing the capture thread
// could possibly do with it: a plain memcpy of the window's raw bytes. For a YUYV 1920x1080 frame
// and the 600x1080 crop: the one-pass conversion of the window into bottom-up BGR24 (on the fastest
// row path the processor runs, and on each vector path) and a row-by-row memcpy of the window's
// YUYV bytes are timed in the same loop on alternating recorded frames, and the medians of both
// (processor time of the thread) and their ratio are reported, with the conversion's share of one
// core at 50 frames a second. NV12 and motion JPEG windows are timed too.
#include <benchmark/benchmark.h>

#include <turbojpeg.h>

#include <algorithm>
#include <ctime>
#include <cstdint>
#include <cstring>
#include <vector>

#include "capture/mjpeg_crop_decoder.h"
#include "capture/yuv_crop.h"
#include "recorded_yuyv_frame.h"

namespace runora {
namespace {

constexpr std::int32_t kWidth = 1920;
constexpr std::int32_t kHeight = 1080;
constexpr PixelRect kWindow{660, 0, 600, 1080};  // the centred 600x1080 crop
constexpr std::int32_t kPictureStride = 600 * 3;
constexpr std::size_t kFrames = 4;  // 16 MB of YUYV: more than the caches hold, as a driver's buffers are
constexpr double kFramesPerSecond = 50.0;

const std::vector<std::vector<std::uint8_t>>& yuyv_frames() {
  static const auto frames = [] {
    std::vector<std::vector<std::uint8_t>> list;
    for (std::uint32_t i = 0; i < kFrames; ++i) list.push_back(bench::recorded_yuyv_frame(kWidth, kHeight, i + 1));
    return list;
  }();
  return frames;
}

double median(std::vector<double> samples) {
  if (samples.empty()) return 0.0;
  std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2), samples.end());
  return samples[samples.size() / 2];
}

// The benchmark thread's processor time in ms: what the capture thread spends, unaffected by other
// programs taking the processor in between (the figures are about cost, not about the load).
double cpu_now_ms() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The window's YUYV bytes, row by row, into a buffer of their own.
void copy_window(const std::vector<std::uint8_t>& frame, std::vector<std::uint8_t>& out) {
  const auto row_bytes = static_cast<std::size_t>(kWindow.width) * 2;
  for (std::int32_t y = 0; y < kWindow.height; ++y) {
    std::memcpy(out.data() + static_cast<std::size_t>(y) * row_bytes,
                frame.data() + static_cast<std::size_t>(kWindow.top + y) * kWidth * 2 +
                    static_cast<std::size_t>(kWindow.left) * 2,
                row_bytes);
  }
}

// The conversion on one row path against the memcpy, timed alternately in the same loop.
void time_against_memcpy(benchmark::State& state, yuv_bgr::RowPath path) {
  const auto& frames = yuyv_frames();
  YuvCropConverter converter(path);
  std::vector<std::uint8_t> picture(static_cast<std::size_t>(kPictureStride) * kWindow.height);
  std::vector<std::uint8_t> copy(static_cast<std::size_t>(kWindow.width) * 2 * kWindow.height);
  std::vector<double> convert_samples;
  std::vector<double> memcpy_samples;
  std::size_t n = 0;
  bool failed = false;
  for (auto _ : state) {
    const auto& to_convert = frames[n % kFrames];
    const auto& to_copy = frames[(n + 2) % kFrames];
    ++n;
    const auto t0 = cpu_now_ms();
    failed = !converter.convert({YuvLayout::yuyv, to_convert.data(), to_convert.size(), kWidth, kHeight, kWidth * 2},
                                kWindow, picture.data(), kPictureStride) ||
             failed;
    benchmark::ClobberMemory();
    const auto t1 = cpu_now_ms();
    copy_window(to_copy, copy);
    benchmark::ClobberMemory();
    const auto t2 = cpu_now_ms();
    convert_samples.push_back(t1 - t0);
    memcpy_samples.push_back(t2 - t1);
  }
  if (failed) {
    state.SkipWithError("the conversion refused the frame");
    return;
  }
  const double convert_ms = median(convert_samples);
  const double memcpy_ms = median(memcpy_samples);
  state.counters["convert_ms_median"] = convert_ms;
  state.counters["memcpy_ms_median"] = memcpy_ms;
  state.counters["ratio_to_memcpy"] = memcpy_ms > 0.0 ? convert_ms / memcpy_ms : 0.0;
  state.counters["core_share_at_50fps"] = convert_ms * kFramesPerSecond / 1000.0;
}
void BM_Yuyv1080CropTo600x1080VersusMemcpy(benchmark::State& state) {
  state.SetLabel(yuv_bgr::row_path_name(yuv_bgr::best_row_path()));
  time_against_memcpy(state, yuv_bgr::best_row_path());
}
BENCHMARK(BM_Yuyv1080CropTo600x1080VersusMemcpy)->Unit(benchmark::kMillisecond)->Iterations(2000);

// The same on each vector path, for processors without the widest one (argument: 1 SSE2, 2 SSSE3,
// 3 AVX2, 4 AVX-512).
void BM_Yuyv1080CropTo600x1080VersusMemcpyOnRowPath(benchmark::State& state) {
  const auto path = static_cast<yuv_bgr::RowPath>(state.range(0));
  state.SetLabel(yuv_bgr::row_path_name(path));
  const auto paths = yuv_bgr::available_row_paths();
  if (std::find(paths.begin(), paths.end(), path) == paths.end()) {
    state.SkipWithError("this processor does not run that path");
    return;
  }
  time_against_memcpy(state, path);
}
BENCHMARK(BM_Yuyv1080CropTo600x1080VersusMemcpyOnRowPath)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2000)
    ->DenseRange(static_cast<int>(yuv_bgr::RowPath::sse2), static_cast<int>(yuv_bgr::RowPath::avx512));

// The NV12 window of a 1920x1080 frame (the chroma plane after the luma plane).
void BM_Nv12_1080CropTo600x1080(benchmark::State& state) {
  const std::vector<std::uint8_t> frame = [] {
    const auto& yuyv = yuyv_frames()[0];
    std::vector<std::uint8_t> nv12(std::size_t{kWidth} * kHeight * 3 / 2);
    for (std::size_t i = 0; i < std::size_t{kWidth} * kHeight; ++i) nv12[i] = yuyv[i * 2];
    for (std::size_t i = std::size_t{kWidth} * kHeight; i < nv12.size(); ++i) nv12[i] = yuyv[(i * 2 + 1) % yuyv.size()];
    return nv12;
  }();
  YuvCropConverter converter;
  std::vector<std::uint8_t> picture(static_cast<std::size_t>(kPictureStride) * kWindow.height);
  std::vector<double> samples;
  for (auto _ : state) {
    const auto t0 = cpu_now_ms();
    converter.convert({YuvLayout::nv12, frame.data(), frame.size(), kWidth, kHeight, kWidth}, kWindow, picture.data(),
                      kPictureStride);
    benchmark::ClobberMemory();
    samples.push_back(cpu_now_ms() - t0);
  }
  state.counters["convert_ms_median"] = median(samples);
  state.counters["core_share_at_50fps"] = median(samples) * kFramesPerSecond / 1000.0;
}
BENCHMARK(BM_Nv12_1080CropTo600x1080)->Unit(benchmark::kMillisecond);

// A motion-JPEG 1920x1080 frame (quality 80, 4:2:2 as cameras send it) decoded and cropped.
void BM_Mjpeg1080DecodeAndCrop(benchmark::State& state) {
  std::vector<std::uint8_t> bgr(std::size_t{kWidth} * kHeight * 3);
  YuvCropConverter whole;
  whole.convert({YuvLayout::yuyv, yuyv_frames()[0].data(), yuyv_frames()[0].size(), kWidth, kHeight, kWidth * 2},
                {0, 0, kWidth, kHeight}, bgr.data(), kWidth * 3);
  tjhandle compressor = tjInitCompress();
  unsigned char* jpeg = nullptr;
  unsigned long jpeg_size = 0;
  tjCompress2(compressor, bgr.data(), kWidth, kWidth * 3, kHeight, TJPF_BGR, &jpeg, &jpeg_size, TJSAMP_422, 80, 0);
  tjDestroy(compressor);
  MjpegCropDecoder decoder;
  std::vector<std::uint8_t> picture(static_cast<std::size_t>(kPictureStride) * kWindow.height);
  std::string error;
  std::vector<double> samples;
  bool failed = false;
  for (auto _ : state) {
    const auto t0 = cpu_now_ms();
    failed = !decoder.decode(jpeg, jpeg_size, kWidth, kHeight, kWindow, picture.data(), kPictureStride, error) || failed;
    benchmark::ClobberMemory();
    samples.push_back(cpu_now_ms() - t0);
  }
  tjFree(jpeg);
  if (failed) {
    state.SkipWithError(error.c_str());
    return;
  }
  state.counters["decode_ms_median"] = median(samples);
  state.counters["core_share_at_50fps"] = median(samples) * kFramesPerSecond / 1000.0;
}
BENCHMARK(BM_Mjpeg1080DecodeAndCrop)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace runora
