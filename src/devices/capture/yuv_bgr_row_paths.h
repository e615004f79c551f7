#pragma once
// The row conversions behind yuv_bgr_rows.h: the plain one, and on x86 the vector ones, each
// compiled for its own instruction set so the program as a whole still runs on any x86-64.
#include <cstdint>

#include "capture/yuv_bgr_rows.h"

#if defined(__x86_64__) || defined(__i386__)
#define RUNORA_YUV_BGR_X86 1
#else
#define RUNORA_YUV_BGR_X86 0
#endif

namespace runora::yuv_bgr {

// Pixel by pixel: the reference, and the ends of a row the vectors do not cover.
void convert_pixels_plain(const RowSource& source, std::int32_t left, std::int32_t width, std::uint8_t* bgr);

#if RUNORA_YUV_BGR_X86
void convert_row_sse2(const RowSource& source, std::int32_t left, std::int32_t width, std::uint8_t* bgr);
void convert_row_ssse3(const RowSource& source, std::int32_t left, std::int32_t width, std::uint8_t* bgr);
void convert_row_avx2(const RowSource& source, std::int32_t left, std::int32_t width, std::uint8_t* bgr);
void convert_row_avx512(const RowSource& source, std::int32_t left, std::int32_t width, std::uint8_t* bgr);
#endif

}  // namespace runora::yuv_bgr
