#pragma once
// One row of a camera's YUV frame turned straight into BGR24 pixels, in one pass over the bytes
// that are kept. The vector paths (AVX-512, AVX2, SSSE3, SSE2) are chosen once, at run time, by what the processor
// offers; the plain path runs everywhere else and is the reference the vector paths must equal.
#include <cstdint>
#include <vector>

#include "capture/yuv_layout.h"

namespace runora::yuv_bgr {

// Where one row's pixels are. Packed layouts (YUYV, UYVY) have everything in `row`; NV12 has its
// luma in `row` and the interleaved U V of the row's pair of rows in `chroma`. Both point at the
// row's first pixel (x = 0), not at the window.
struct RowSource {
  YuvLayout layout = YuvLayout::yuyv;
  const std::uint8_t* row = nullptr;
  const std::uint8_t* chroma = nullptr;
};

// Converts pixels left .. left + width - 1 of the row into width BGR pixels at `bgr`. The caller
// guarantees the row holds those pixels and the whole chroma pair of each (frames of 4:2:2 and
// NV12 have even widths); nothing outside those bytes is read, nothing past width * 3 is written.
using RowFunction = void (*)(const RowSource& source, std::int32_t left, std::int32_t width, std::uint8_t* bgr);

// AVX-512 here means its byte and word instructions with the byte permutes (BW and VBMI).
enum class RowPath : std::uint8_t { plain, sse2, ssse3, avx2, avx512 };

const char* row_path_name(RowPath path);
// The paths this processor can run, plainest first.
std::vector<RowPath> available_row_paths();
// The fastest path this processor can run.
RowPath best_row_path();
// The function of a path; the plain one for a path the processor cannot run.
RowFunction row_function(RowPath path);

}  // namespace runora::yuv_bgr
