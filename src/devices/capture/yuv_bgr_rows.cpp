#include "capture/yuv_bgr_rows.h"

#include <cstddef>

#include "capture/yuv_bgr_pixel.h"
#include "capture/yuv_bgr_row_paths.h"

namespace runora::yuv_bgr {
namespace {

void plain_row(const RowSource& source, std::int32_t left, std::int32_t width, std::uint8_t* bgr) {
  convert_pixels_plain(source, left, width, bgr);
}

bool processor_runs(RowPath path) {
#if RUNORA_YUV_BGR_X86
  // The compiler's check also asks the operating system whether it saves the AVX registers. The
  // processor is asked here, not only by the start-up code, in case a converter is made during
  // start-up itself.
  __builtin_cpu_init();
  switch (path) {
    case RowPath::plain:
      return true;
    case RowPath::sse2:
      return __builtin_cpu_supports("sse2");
    case RowPath::ssse3:
      return __builtin_cpu_supports("ssse3");
    case RowPath::avx2:
      return __builtin_cpu_supports("avx2");
    case RowPath::avx512:
      return __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi");
  }
  return false;
#else
  return path == RowPath::plain;
#endif
}

// One layout's pixels, the layout fixed at compile time so the loop has no branch in it.
template <YuvLayout layout>
void plain_pixels(const std::uint8_t* row, const std::uint8_t* chroma, std::int32_t left, std::int32_t width,
                  std::uint8_t* bgr) {
  for (std::int32_t x = left; x < left + width; ++x, bgr += 3) {
    // The pair's chroma: bytes of pixel x & ~1 and its neighbour.
    const auto pixel = static_cast<std::size_t>(x);
    const std::size_t pair = pixel & ~std::size_t{1};
    if constexpr (layout == YuvLayout::yuyv) {  // Y0 U Y1 V
      to_bgr(row[pixel * 2], row[pair * 2 + 1], row[pair * 2 + 3], bgr);
    } else if constexpr (layout == YuvLayout::uyvy) {  // U Y0 V Y1
      to_bgr(row[pixel * 2 + 1], row[pair * 2], row[pair * 2 + 2], bgr);
    } else {
      to_bgr(row[pixel], chroma[pair], chroma[pair + 1], bgr);
    }
  }
}

}  // namespace

void convert_pixels_plain(const RowSource& source, std::int32_t left, std::int32_t width, std::uint8_t* bgr) {
  switch (source.layout) {
    case YuvLayout::yuyv:
      return plain_pixels<YuvLayout::yuyv>(source.row, source.chroma, left, width, bgr);
    case YuvLayout::uyvy:
      return plain_pixels<YuvLayout::uyvy>(source.row, source.chroma, left, width, bgr);
    case YuvLayout::nv12:
      return plain_pixels<YuvLayout::nv12>(source.row, source.chroma, left, width, bgr);
  }
}

const char* row_path_name(RowPath path) {
  switch (path) {
    case RowPath::plain:
      return "plain";
    case RowPath::sse2:
      return "SSE2";
    case RowPath::ssse3:
      return "SSSE3";
    case RowPath::avx2:
      return "AVX2";
    case RowPath::avx512:
      return "AVX-512";
  }
  return "?";
}

std::vector<RowPath> available_row_paths() {
  std::vector<RowPath> paths;
  for (const RowPath path : {RowPath::plain, RowPath::sse2, RowPath::ssse3, RowPath::avx2, RowPath::avx512}) {
    if (processor_runs(path)) paths.push_back(path);
  }
  return paths;
}

RowPath best_row_path() {
  static const RowPath best = available_row_paths().back();
  return best;
}

RowFunction row_function(RowPath path) {
  if (!processor_runs(path)) return plain_row;
#if RUNORA_YUV_BGR_X86
  switch (path) {
    case RowPath::plain:
      return plain_row;
    case RowPath::sse2:
      return convert_row_sse2;
    case RowPath::ssse3:
      return convert_row_ssse3;
    case RowPath::avx2:
      return convert_row_avx2;
    case RowPath::avx512:
      return convert_row_avx512;
  }
#endif
  return plain_row;
}

}  // namespace runora::yuv_bgr
