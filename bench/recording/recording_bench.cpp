// Recording speed: appending a heat window against plain TurboJPEG compression of the same
// frames, showing a review field against a plain decode of its stream, and opening a long recording.
#include <benchmark/benchmark.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "capture/heat_frames.h"
#include "infra/error_handler.h"
#include "recording/recording_event_log.h"
#include "recording/synthetic_frames.h"
#include "recording/video_file_handler.h"

namespace runora {
namespace {

constexpr int kWindowFrames = 250;
const SyntheticFrameFormat kFormat{600, 1080, true};

std::string bench_folder() {
  static const std::string folder = [] {
    auto p = std::filesystem::temp_directory_path() / ("runora_recording_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(p);
    std::atexit([] { std::filesystem::remove_all(bench_folder()); });
    return p.string();
  }();
  return folder;
}

void quiet_reports() {
  static const bool once = [] {
    install_recording_event_log([](const std::string&) {});
    return true;
  }();
  (void)once;
}

// The program's heat window holding the 250 benchmark frames (the writer appends from it).
HeatFrames& heat_window() {
  HeatFrames& frames = g_Heat_frames();
  if (frames.count() != kWindowFrames || frames.item(1).Width() != kFormat.width) {
    frames.clear();
    add_synthetic_frames(frames, kFormat, kWindowFrames, 50, 1'000'000, 36'000'000);
  }
  return frames;
}

// Writes the heat window (heat_window() fills it) into a new recording at `path`.
void write_recording(const std::string& path, const SyntheticFrameFormat& format) {
  cls_VideoFile_handler recording;
  recording.File_name(path);
  recording.Cropped_X(format.width);
  recording.Cropped_Y(format.height);
  recording.RGB_interlaced(format.interlaced);
  recording.Initiate_XW3_File(path);
  recording.Append_Heat_Window();
}

// The whole end of a heat window: sizing, append run, counting close.
void BM_AppendHeatWindow(benchmark::State& state) {
  quiet_reports();
  heat_window();
  const std::string path = bench_folder() + "/append.xw3";
  for (auto _ : state) write_recording(path, kFormat);
  state.counters["fps"] = benchmark::Counter(static_cast<double>(kWindowFrames) * static_cast<double>(state.iterations()),
                                             benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AppendHeatWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same frames compressed at quality 80 straight through TurboJPEG, nothing written.
void BM_PlainTurboJpegCompress(benchmark::State& state) {
  HeatFrames& frames = heat_window();
  tjhandle handle = tjInitCompress();
  const std::int32_t stride = cDIBSection::bytes_per_scan_line(kFormat.width);
  std::vector<unsigned char> buffer(tjBufSize(kFormat.width, kFormat.height, TJSAMP_420));
  for (auto _ : state) {
    for (std::int32_t k = 1; k <= frames.count(); ++k) {
      unsigned char* out = buffer.data();
      unsigned long size = buffer.size();
      tjCompress2(handle, frames.item(k).Video_Adress(), kFormat.width, stride, kFormat.height, TJPF_BGR, &out, &size,
                  TJSAMP_420, 80, TJFLAG_BOTTOMUP | TJFLAG_NOREALLOC);
      benchmark::DoNotOptimize(size);
    }
  }
  tjDestroy(handle);
  state.counters["fps"] = benchmark::Counter(static_cast<double>(kWindowFrames) * static_cast<double>(state.iterations()),
                                             benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlainTurboJpegCompress)->Unit(benchmark::kMillisecond)->UseRealTime();

const std::string& review_recording() {
  static const std::string path = [] {
    quiet_reports();
    const std::string p = bench_folder() + "/review.xw3";
    heat_window();
    write_recording(p, kFormat);
    return p;
  }();
  return path;
}

// One review step: the next frame's field read, decoded, deinterlaced and drawn.
void BM_ShowReviewField(benchmark::State& state) {
  cls_VideoFile_handler recording;
  recording.Open_File(review_recording());
  SurfacePictureBox box;
  std::int32_t frame = 0;
  for (auto _ : state) {
    frame = frame % 50 + 1;  // a new frame every step, so nothing is reused
    recording.Draw_RGB_Field(2 * frame - 1, box);
  }
}
BENCHMARK(BM_ShowReviewField)->Unit(benchmark::kMillisecond);

// A plain TurboJPEG decode of the same streams into a bottom-up BGR buffer.
void BM_PlainTurboJpegDecode(benchmark::State& state) {
  cls_VideoFile_handler recording;
  recording.Open_File(review_recording());
  std::vector<std::vector<std::uint8_t>> streams;
  for (std::int32_t n = 1; n <= 50; ++n) {
    recording.Read_RGB_sample(n, false);
    streams.push_back(recording.Held_JPEG());
  }
  tjhandle handle = tjInitDecompress();
  const std::int32_t stride = cDIBSection::bytes_per_scan_line(kFormat.width);
  std::vector<unsigned char> picture(static_cast<std::size_t>(stride) * static_cast<std::size_t>(kFormat.height));
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& s = streams[i++ % streams.size()];
    tjDecompress2(handle, s.data(), s.size(), picture.data(), kFormat.width, stride, kFormat.height, TJPF_BGR,
                  TJFLAG_BOTTOMUP);
    benchmark::DoNotOptimize(picture.data());
  }
  tjDestroy(handle);
}
BENCHMARK(BM_PlainTurboJpegDecode)->Unit(benchmark::kMillisecond);

// Opening a 1000-frame recording with the record checks of opening; nothing decoded.
void BM_OpenRecording1000Frames(benchmark::State& state) {
  static const std::string path = [] {
    quiet_reports();
    // Ten append runs of 100 frames, as ten heat windows of one recording would be.
    const SyntheticFrameFormat format{720, 576, false};
    const std::string p = bench_folder() + "/open1000.xw3";
    cls_VideoFile_handler recording;
    recording.File_name(p);
    recording.Cropped_X(format.width);
    recording.Cropped_Y(format.height);
    recording.Initiate_XW3_File(p);
    for (int run = 0; run < 10; ++run) {
      g_Heat_frames().clear();
      add_synthetic_frames(g_Heat_frames(), format, 100, 50, 1'000'000 + run * 2000, 36'000'000 + run * 2000);
      if (recording.Rounded_Compressed_Size() == 0) recording.Calculate_Compressed_Size(g_Heat_frames());
      recording.Close_File();
      recording.Open_xw3_for_Append();
      for (std::int32_t k = 1; k <= 100; ++k) recording.Append_RGB_Frame(k);
      recording.Close_File();
    }
    g_Heat_frames().clear();
    return p;
  }();
  for (auto _ : state) {
    cls_VideoFile_handler recording;
    benchmark::DoNotOptimize(recording.Open_File(path));
    if (recording.Num_Frames() != 1000) state.SkipWithError("recording did not open with 1000 frames");
  }
}
BENCHMARK(BM_OpenRecording1000Frames)->Unit(benchmark::kMillisecond);

// Thread CPU time in seconds: the machine is shared, so paired comparisons use the time this
// thread actually ran rather than wall time.
double thread_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void plain_compress_window(tjhandle handle, HeatFrames& frames, std::vector<unsigned char>& buffer) {
  const std::int32_t stride = cDIBSection::bytes_per_scan_line(kFormat.width);
  for (std::int32_t k = 1; k <= frames.count(); ++k) {
    unsigned char* out = buffer.data();
    unsigned long size = buffer.size();
    tjCompress2(handle, frames.item(k).Video_Adress(), kFormat.width, stride, kFormat.height, TJPF_BGR, &out, &size,
                TJSAMP_420, 80, TJFLAG_BOTTOMUP | TJFLAG_NOREALLOC);
    benchmark::DoNotOptimize(size);
  }
}

// Append run and plain compression of the same window taken in turns; "ratio" is append / plain.
void BM_AppendVsPlainCompressRatio(benchmark::State& state) {
  quiet_reports();
  HeatFrames& frames = heat_window();
  const std::string path = bench_folder() + "/paired.xw3";
  tjhandle handle = tjInitCompress();
  std::vector<unsigned char> buffer(tjBufSize(kFormat.width, kFormat.height, TJSAMP_420));
  double append_s = 0, plain_s = 0;
  for (auto _ : state) {
    const double t0 = thread_seconds();
    write_recording(path, kFormat);
    const double t1 = thread_seconds();
    plain_compress_window(handle, frames, buffer);
    const double t2 = thread_seconds();
    append_s += t1 - t0;
    plain_s += t2 - t1;
  }
  tjDestroy(handle);
  state.counters["ratio"] = append_s / plain_s;
  state.counters["append_fps"] = static_cast<double>(kWindowFrames) * static_cast<double>(state.iterations()) / append_s;
}
BENCHMARK(BM_AppendVsPlainCompressRatio)->Unit(benchmark::kMillisecond)->Iterations(4);

// A review field (range 0 = 1) or whole frame (range 0 = 0) shown and a plain decode of the same
// stream taken in turns; "ratio" is show / decode.
void BM_ReviewVsPlainDecodeRatio(benchmark::State& state) {
  const bool by_fields = state.range(0) == 1;
  cls_VideoFile_handler recording;
  recording.Open_File(review_recording());
  std::vector<std::vector<std::uint8_t>> streams;
  for (std::int32_t n = 1; n <= 50; ++n) {
    recording.Read_RGB_sample(n, false);
    streams.push_back(recording.Held_JPEG());
  }
  tjhandle handle = tjInitDecompress();
  const std::int32_t stride = cDIBSection::bytes_per_scan_line(kFormat.width);
  std::vector<unsigned char> picture(static_cast<std::size_t>(stride) * static_cast<std::size_t>(kFormat.height));
  SurfacePictureBox box;
  double show_s = 0, decode_s = 0;
  std::int32_t frame = 0;
  for (auto _ : state) {
    frame = frame % 50 + 1;
    const double t0 = thread_seconds();
    if (by_fields) {
      recording.Draw_RGB_Field(2 * frame - 1, box);
    } else {
      recording.Draw_RGB_frame(frame, box);
    }
    const double t1 = thread_seconds();
    const auto& s = streams[static_cast<std::size_t>(frame - 1)];
    tjDecompress2(handle, s.data(), s.size(), picture.data(), kFormat.width, stride, kFormat.height, TJPF_BGR,
                  TJFLAG_BOTTOMUP);
    benchmark::DoNotOptimize(picture.data());
    const double t2 = thread_seconds();
    show_s += t1 - t0;
    decode_s += t2 - t1;
  }
  tjDestroy(handle);
  state.counters["ratio"] = show_s / decode_s;
  state.counters["show_ms"] = show_s * 1000.0 / static_cast<double>(state.iterations());
  state.counters["decode_ms"] = decode_s * 1000.0 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ReviewVsPlainDecodeRatio)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(500);

}  // namespace
}  // namespace runora
