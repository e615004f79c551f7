// What the picture path costs per frame, against the bare codec: compressing a heat frame for the
// recording, and showing one field of a recorded frame (decode, deinterlace, draw into the box).
#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "capture/dib_section.h"
#include "capture/image_ops.h"
#include "capture/jpeg_codec.h"

namespace runora {
namespace {

constexpr std::int32_t kWidth = 600;
constexpr std::int32_t kHeight = 1080;
constexpr int kQuality = 80;
constexpr std::int32_t kWriterBuffer = 999'999;  // what the recording writer offers the encoder

// A frame with smooth areas, edges and sensor-like noise, so the codec works as on camera frames.
const cDIBSection& test_frame() {
  static const cDIBSection frame = [] {
    cDIBSection p;
    p.Create(kWidth, kHeight);
    std::uint32_t seed = 12345;
    for (std::int32_t y = 0; y < kHeight; ++y) {
      std::uint8_t* row = p.row_from_top(y);
      for (std::int32_t x = 0; x < kWidth; ++x) {
        seed = seed * 1664525u + 1013904223u;
        const int noise = static_cast<int>(seed >> 28) - 8;
        const bool dog = (x / 40 + y / 60) % 5 == 0;
        const int base_b = dog ? 40 : 90 + y / 12;
        const int base_g = dog ? 30 : 140 + x / 10;
        const int base_r = dog ? 200 : 80;
        row[x * 3] = static_cast<std::uint8_t>(std::clamp(base_b + noise, 0, 255));
        row[x * 3 + 1] = static_cast<std::uint8_t>(std::clamp(base_g + noise, 0, 255));
        row[x * 3 + 2] = static_cast<std::uint8_t>(std::clamp(base_r + noise, 0, 255));
      }
    }
    return p;
  }();
  return frame;
}

std::vector<std::uint8_t> test_stream() {
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(kWriterBuffer));
  std::int32_t size = kWriterBuffer;
  Encode_JPG(test_frame(), buffer.data(), size, kQuality);
  buffer.resize(static_cast<std::size_t>(size));
  return buffer;
}

void plain_turbojpeg_encode(benchmark::State& state) {
  const cDIBSection& frame = test_frame();
  tjhandle handle = tjInitCompress();
  const unsigned long capacity = tjBufSize(kWidth, kHeight, TJSAMP_420);
  unsigned char* buffer = tjAlloc(static_cast<int>(capacity));
  for (auto _ : state) {
    unsigned char* out = buffer;
    unsigned long size = capacity;
    tjCompress2(handle, frame.DIBSectionBitsPtr(), kWidth, frame.BytesPerScanLine(), kHeight, TJPF_BGR, &out, &size,
                TJSAMP_420, kQuality, TJFLAG_BOTTOMUP | TJFLAG_NOREALLOC);
    benchmark::DoNotOptimize(size);
  }
  tjFree(buffer);
  tjDestroy(handle);
}
BENCHMARK(plain_turbojpeg_encode)->Unit(benchmark::kMillisecond);

// The recording writer's call: a 999,999-byte work buffer, smaller than the codec's worst case.
void Encode_JPG_into_writer_buffer(benchmark::State& state) {
  const cDIBSection& frame = test_frame();
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(kWriterBuffer));
  for (auto _ : state) {
    std::int32_t size = kWriterBuffer;
    Encode_JPG(frame, buffer.data(), size, kQuality);
    benchmark::DoNotOptimize(size);
  }
}
BENCHMARK(Encode_JPG_into_writer_buffer)->Unit(benchmark::kMillisecond);

void plain_turbojpeg_decode(benchmark::State& state) {
  const std::vector<std::uint8_t> stream = test_stream();
  tjhandle handle = tjInitDecompress();
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(test_frame().SizeImage()));
  for (auto _ : state) {
    tjDecompress2(handle, stream.data(), stream.size(), pixels.data(), kWidth, test_frame().BytesPerScanLine(),
                  kHeight, TJPF_BGR, TJFLAG_BOTTOMUP);
    benchmark::DoNotOptimize(pixels.data());
  }
  tjDestroy(handle);
}
BENCHMARK(plain_turbojpeg_decode)->Unit(benchmark::kMillisecond);

// What the reader does to show one field: pictures made once per file, then per field a decode
// into the decoded picture, a deinterlace into the field picture and a 1:1 draw into the box.
void decode_deinterlace_draw_field(benchmark::State& state) {
  const std::vector<std::uint8_t> stream = test_stream();
  cDIBSection decoded, field, box;
  decoded.Create(kWidth, kHeight);
  field.Create(kWidth, kHeight);
  box.Create(kWidth, kHeight);
  for (auto _ : state) {
    Decode_JPG(decoded, stream.data(), static_cast<std::int32_t>(stream.size()), JpegTargetSize::must_match_picture);
    deinterlaceFrame2(decoded, field, 2);
    field.DIB_PaintPicture(box, 0, 0);
    benchmark::DoNotOptimize(box.DIBSectionBitsPtr());
  }
}
BENCHMARK(decode_deinterlace_draw_field)->Unit(benchmark::kMillisecond);

// The parts on their own, to see where the time beyond decoding goes.
void Decode_JPG_only(benchmark::State& state) {
  const std::vector<std::uint8_t> stream = test_stream();
  cDIBSection decoded;
  decoded.Create(kWidth, kHeight);
  for (auto _ : state) {
    Decode_JPG(decoded, stream.data(), static_cast<std::int32_t>(stream.size()), JpegTargetSize::must_match_picture);
    benchmark::DoNotOptimize(decoded.DIBSectionBitsPtr());
  }
}
BENCHMARK(Decode_JPG_only)->Unit(benchmark::kMillisecond);

void deinterlace_only(benchmark::State& state) {
  const cDIBSection& frame = test_frame();
  cDIBSection field;
  field.Create(kWidth, kHeight);
  for (auto _ : state) {
    deinterlaceFrame2(frame, field, 1);
    benchmark::DoNotOptimize(field.DIBSectionBitsPtr());
  }
}
BENCHMARK(deinterlace_only)->Unit(benchmark::kMicrosecond);

void draw_one_to_one_only(benchmark::State& state) {
  const cDIBSection& frame = test_frame();
  cDIBSection box;
  box.Create(kWidth, kHeight);
  for (auto _ : state) {
    frame.DIB_PaintPicture(box, 0, 0);
    benchmark::DoNotOptimize(box.DIBSectionBitsPtr());
  }
}
BENCHMARK(draw_one_to_one_only)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace runora
