// The vector row conversions: 8 pixels at a time with SSE2 or SSSE3, 16 with AVX2 and 32 with
// AVX-512, each function compiled for its own instruction set and only called when the processor
// has it. The arithmetic is that of yuv_bgr_pixel.h in 16-bit lanes: luma through a high multiply,
// chroma through byte multiply-adds (SSE2: word multiplies) with saturation, which cannot change a
// level (a sum that saturates is far past 255 already). The BGR bytes are put in order from packed
// blue-green and red registers: with byte shuffles and two overlapping 16-byte writes per 8 pixels
// (SSSE3, AVX2), with unpacks and shifts (SSE2, which has no byte shuffle), or with two byte
// permutes and one 64-byte and one 32-byte write per 32 pixels (AVX-512). Nothing past the row's
// pixels is written and no byte outside the row's pixels and their chroma pairs is read.
#include "capture/yuv_bgr_row_paths.h"

#if RUNORA_YUV_BGR_X86

// GCC 12's AVX-512 headers start some intrinsics from a deliberately undefined register and then
// warn about it where they are inlined (GCC bug 105593); the warning is about the header only.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

#include <cstddef>

#include "capture/yuv_bgr_pixel.h"

namespace runora::yuv_bgr {
namespace {

// A byte shuffle pattern, its 16 bytes twice so one load serves both 128-bit lanes of AVX2.
struct ShuffleTable {
  alignas(32) std::int8_t bytes[32] = {};
};

constexpr ShuffleTable repeated(const std::int8_t (&half)[16]) {
  ShuffleTable t;
  for (int k = 0; k < 16; ++k) t.bytes[k] = t.bytes[k + 16] = half[k];
  return t;
}

// Packed 4:2:2, 8 pixels in 16 bytes: each pixel's Y twice (y * 257 as a 16-bit lane), and the
// U V pair of its chroma pair next to each other.
constexpr ShuffleTable packed_luma(int luma_byte) {
  std::int8_t half[16] = {};
  for (int k = 0; k < 16; ++k) half[k] = static_cast<std::int8_t>((k / 2) * 2 + luma_byte);
  return repeated(half);
}
constexpr ShuffleTable packed_chroma(int u_byte) {
  std::int8_t half[16] = {};
  for (int k = 0; k < 16; ++k) half[k] = static_cast<std::int8_t>((k / 4) * 4 + u_byte + (k % 2) * 2);
  return repeated(half);
}

// From blue (bytes 0-7) and green (8-15) of 8 pixels, or red (0-7), the bytes of BGR output bytes
// first .. first + 15; a shuffle index of -1 gives 0 for the other register to fill.
constexpr ShuffleTable bgr_bytes(int first, bool red) {
  std::int8_t half[16] = {};
  for (int k = 0; k < 16; ++k) {
    const int pixel = (first + k) / 3;
    const int channel = (first + k) % 3;
    int from = -1;
    if (red && channel == 2) from = pixel;
    if (!red && channel == 0) from = pixel;
    if (!red && channel == 1) from = 8 + pixel;
    half[k] = static_cast<std::int8_t>(from);
  }
  return repeated(half);
}

constexpr ShuffleTable kYuyvLuma = packed_luma(0);
constexpr ShuffleTable kYuyvChroma = packed_chroma(1);
constexpr ShuffleTable kUyvyLuma = packed_luma(1);
constexpr ShuffleTable kUyvyChroma = packed_chroma(0);
constexpr ShuffleTable kBlueGreenLow = bgr_bytes(0, false);
constexpr ShuffleTable kRedLow = bgr_bytes(0, true);
constexpr ShuffleTable kBlueGreenHigh = bgr_bytes(8, false);
constexpr ShuffleTable kRedHigh = bgr_bytes(8, true);

// Multiply-add weights for (u - 128, v - 128) byte pairs: u's weight in the low byte.
constexpr short weights(int u_weight, int v_weight) { return static_cast<short>(u_weight | (v_weight << 8)); }
constexpr short kBlueWeights = weights(kBlueFromU, 0);
constexpr short kGreenWeights = weights(kGreenFromU, kGreenFromV);
constexpr short kRedWeights = weights(0, kRedFromV);

// ---- SSE2: 8 pixels, for processors without byte shuffles ----

// Four pixels of blue, green, red and a zero byte each, packed into their 12 BGR bytes (bytes
// 12-15 zero): each 64-bit half first drops its two zero bytes, then the halves are joined.
__attribute__((target("sse2"), always_inline)) inline __m128i pack_4_pixels(__m128i bgr0) {
  const __m128i halves =
      _mm_or_si128(_mm_and_si128(bgr0, _mm_set1_epi64x(0xFFFFFF)), _mm_slli_epi64(_mm_srli_epi64(bgr0, 32), 24));
  return _mm_or_si128(_mm_move_epi64(halves), _mm_srli_si128(_mm_unpackhi_epi64(_mm_setzero_si128(), halves), 2));
}

// `luma`: 8 lanes of y * 257; `pairs`: 8 lanes u0 v0 u1 v1 u2 v2 u3 v3, the chroma of the 4 pairs.
// Multiplies by the whole weights stand in for the byte multiply-adds; no sum reaches 16 bits.
__attribute__((target("sse2"), always_inline)) inline void store_8_pixels_sse2(__m128i luma, __m128i pairs,
                                                                               std::uint8_t* out) {
  const __m128i u = _mm_and_si128(pairs, _mm_set1_epi32(0xFFFF));
  const __m128i v = _mm_srli_epi32(pairs, 16);
  const __m128i half = _mm_set1_epi16(128);
  const __m128i cu = _mm_sub_epi16(_mm_or_si128(u, _mm_slli_epi32(u, 16)), half);  // u - 128, each pixel
  const __m128i cv = _mm_sub_epi16(_mm_or_si128(v, _mm_slli_epi32(v, 16)), half);
  const __m128i y = _mm_add_epi16(_mm_mulhi_epu16(luma, _mm_set1_epi16(static_cast<short>(kLumaScale))),
                                  _mm_set1_epi16(static_cast<short>(kLumaBias)));
  const __m128i blue_part = _mm_mullo_epi16(cu, _mm_set1_epi16(static_cast<short>(kBlueFromU)));
  const __m128i green_part = _mm_add_epi16(_mm_mullo_epi16(cu, _mm_set1_epi16(static_cast<short>(kGreenFromU))),
                                           _mm_mullo_epi16(cv, _mm_set1_epi16(static_cast<short>(kGreenFromV))));
  const __m128i red_part = _mm_mullo_epi16(cv, _mm_set1_epi16(static_cast<short>(kRedFromV)));
  const __m128i b = _mm_srai_epi16(_mm_adds_epi16(y, blue_part), 6);
  const __m128i g = _mm_srai_epi16(_mm_subs_epi16(y, green_part), 6);
  const __m128i r = _mm_srai_epi16(_mm_adds_epi16(y, red_part), 6);
  const __m128i blue_green = _mm_packus_epi16(b, g);
  const __m128i red = _mm_packus_epi16(r, r);
  const __m128i bg_pairs = _mm_unpacklo_epi8(blue_green, _mm_srli_si128(blue_green, 8));  // b0 g0 b1 g1 ...
  const __m128i red_words = _mm_unpacklo_epi8(red, _mm_setzero_si128());                  // r0 0 r1 0 ...
  const __m128i first = pack_4_pixels(_mm_unpacklo_epi16(bg_pairs, red_words));
  const __m128i second = pack_4_pixels(_mm_unpackhi_epi16(bg_pairs, red_words));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_or_si128(first, _mm_slli_si128(second, 12)));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 16), _mm_srli_si128(second, 4));
}

// Pixels x .. x + 7 of the row (x even) into 24 BGR bytes.
template <YuvLayout layout>
__attribute__((target("sse2"), always_inline)) inline void convert_8_pixels_sse2(const std::uint8_t* row,
                                                                                 const std::uint8_t* chroma_row,
                                                                                 std::size_t x, std::uint8_t* out) {
  if constexpr (layout == YuvLayout::nv12) {
    const __m128i y = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + x));
    const __m128i pairs = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(chroma_row + x));
    store_8_pixels_sse2(_mm_unpacklo_epi8(y, y), _mm_unpacklo_epi8(pairs, _mm_setzero_si128()), out);
  } else {
    const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x * 2));
    const __m128i low_bytes = _mm_and_si128(in, _mm_set1_epi16(0x00FF));
    const __m128i high_bytes = _mm_srli_epi16(in, 8);
    const __m128i y = layout == YuvLayout::yuyv ? low_bytes : high_bytes;
    store_8_pixels_sse2(_mm_or_si128(y, _mm_slli_epi16(y, 8)), layout == YuvLayout::yuyv ? high_bytes : low_bytes, out);
  }
}

// ---- SSSE3: 8 pixels ----

__attribute__((target("ssse3"), always_inline)) inline __m128i load128(const ShuffleTable& t) {
  return _mm_load_si128(reinterpret_cast<const __m128i*>(t.bytes));
}

// `luma`: 8 lanes of y * 257; `chroma`: the 8 pixels' (u, v) byte pairs.
__attribute__((target("ssse3"), always_inline)) inline void store_8_pixels(__m128i luma, __m128i chroma,
                                                                           std::uint8_t* out) {
  const __m128i uv = _mm_xor_si128(chroma, _mm_set1_epi8(-128));  // u - 128, v - 128 as signed bytes
  const __m128i y = _mm_add_epi16(_mm_mulhi_epu16(luma, _mm_set1_epi16(static_cast<short>(kLumaScale))),
                                  _mm_set1_epi16(static_cast<short>(kLumaBias)));
  const __m128i b = _mm_srai_epi16(_mm_adds_epi16(y, _mm_maddubs_epi16(_mm_set1_epi16(kBlueWeights), uv)), 6);
  const __m128i g = _mm_srai_epi16(_mm_subs_epi16(y, _mm_maddubs_epi16(_mm_set1_epi16(kGreenWeights), uv)), 6);
  const __m128i r = _mm_srai_epi16(_mm_adds_epi16(y, _mm_maddubs_epi16(_mm_set1_epi16(kRedWeights), uv)), 6);
  const __m128i blue_green = _mm_packus_epi16(b, g);
  const __m128i red = _mm_packus_epi16(r, r);
  const __m128i low =
      _mm_or_si128(_mm_shuffle_epi8(blue_green, load128(kBlueGreenLow)), _mm_shuffle_epi8(red, load128(kRedLow)));
  const __m128i high =
      _mm_or_si128(_mm_shuffle_epi8(blue_green, load128(kBlueGreenHigh)), _mm_shuffle_epi8(red, load128(kRedHigh)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), low);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), high);
}

// Pixels x .. x + 7 of the row (x even) into 24 BGR bytes.
template <YuvLayout layout>
__attribute__((target("ssse3"), always_inline)) inline void convert_8_pixels(const std::uint8_t* row,
                                                                             const std::uint8_t* chroma_row,
                                                                             std::size_t x, std::uint8_t* out) {
  if constexpr (layout == YuvLayout::nv12) {
    const __m128i y = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + x));
    const __m128i pairs = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(chroma_row + x));
    store_8_pixels(_mm_unpacklo_epi8(y, y), _mm_unpacklo_epi16(pairs, pairs), out);
  } else {
    const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x * 2));
    const ShuffleTable& luma = layout == YuvLayout::yuyv ? kYuyvLuma : kUyvyLuma;
    const ShuffleTable& chroma = layout == YuvLayout::yuyv ? kYuyvChroma : kUyvyChroma;
    store_8_pixels(_mm_shuffle_epi8(in, load128(luma)), _mm_shuffle_epi8(in, load128(chroma)), out);
  }
}

// ---- AVX2: 16 pixels, 8 in each 128-bit lane ----

__attribute__((target("avx2"), always_inline)) inline __m256i load256(const ShuffleTable& t) {
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(t.bytes));
}

__attribute__((target("avx2"), always_inline)) inline void store_16_pixels(__m256i luma, __m256i chroma,
                                                                           std::uint8_t* out) {
  const __m256i uv = _mm256_xor_si256(chroma, _mm256_set1_epi8(-128));
  const __m256i y = _mm256_add_epi16(_mm256_mulhi_epu16(luma, _mm256_set1_epi16(static_cast<short>(kLumaScale))),
                                     _mm256_set1_epi16(static_cast<short>(kLumaBias)));
  const __m256i b =
      _mm256_srai_epi16(_mm256_adds_epi16(y, _mm256_maddubs_epi16(_mm256_set1_epi16(kBlueWeights), uv)), 6);
  const __m256i g =
      _mm256_srai_epi16(_mm256_subs_epi16(y, _mm256_maddubs_epi16(_mm256_set1_epi16(kGreenWeights), uv)), 6);
  const __m256i r =
      _mm256_srai_epi16(_mm256_adds_epi16(y, _mm256_maddubs_epi16(_mm256_set1_epi16(kRedWeights), uv)), 6);
  const __m256i blue_green = _mm256_packus_epi16(b, g);
  const __m256i red = _mm256_packus_epi16(r, r);
  const __m256i low = _mm256_or_si256(_mm256_shuffle_epi8(blue_green, load256(kBlueGreenLow)),
                                      _mm256_shuffle_epi8(red, load256(kRedLow)));
  const __m256i high = _mm256_or_si256(_mm256_shuffle_epi8(blue_green, load256(kBlueGreenHigh)),
                                       _mm256_shuffle_epi8(red, load256(kRedHigh)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(low));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm256_castsi256_si128(high));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 24), _mm256_extracti128_si256(low, 1));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 32), _mm256_extracti128_si256(high, 1));
}

// Pixels x .. x + 15 of the row (x even) into 48 BGR bytes.
template <YuvLayout layout>
__attribute__((target("avx2"), always_inline)) inline void convert_16_pixels(const std::uint8_t* row,
                                                                             const std::uint8_t* chroma_row,
                                                                             std::size_t x, std::uint8_t* out) {
  if constexpr (layout == YuvLayout::nv12) {
    // Widening loads put pixels 0-7 in the low lane and 8-15 in the high one, as the packed case.
    const __m256i y = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x)));
    const __m256i pairs = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(chroma_row + x)));
    store_16_pixels(_mm256_or_si256(y, _mm256_slli_epi16(y, 8)), _mm256_or_si256(pairs, _mm256_slli_epi32(pairs, 16)),
                    out);
  } else {
    const __m256i in = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + x * 2));
    const ShuffleTable& luma = layout == YuvLayout::yuyv ? kYuyvLuma : kUyvyLuma;
    const ShuffleTable& chroma = layout == YuvLayout::yuyv ? kYuyvChroma : kUyvyChroma;
    store_16_pixels(_mm256_shuffle_epi8(in, load256(luma)), _mm256_shuffle_epi8(in, load256(chroma)), out);
  }
}

// ---- AVX-512 (BW and VBMI): 32 pixels, 8 in each 128-bit lane ----

// One byte permutation of the 128 bytes of blue-green (0-63) and red (64-127), 8 pixels a lane,
// onto 64 bytes of BGR output starting at output byte `first`.
struct PermuteTable {
  alignas(64) std::int8_t bytes[64] = {};
};

constexpr PermuteTable bgr_permute(int first) {
  PermuteTable t;
  for (int k = 0; k < 64; ++k) {
    const int pixel = (first + k) / 3;
    const int channel = (first + k) % 3;
    const int lane = pixel / 8;
    const int at = pixel % 8;
    const int from = channel == 0 ? 16 * lane + at : channel == 1 ? 16 * lane + 8 + at : 64 + 16 * lane + at;
    // Past the 32 pixels (the second table's upper half) the bytes are never stored.
    t.bytes[k] = static_cast<std::int8_t>(pixel < 32 ? from : 0);
  }
  return t;
}

constexpr PermuteTable kBgrFirst64 = bgr_permute(0);
constexpr PermuteTable kBgrLast32 = bgr_permute(64);

__attribute__((target("avx512bw,avx512vbmi"), always_inline)) inline __m512i load512(const ShuffleTable& t) {
  return _mm512_broadcast_i64x4(_mm256_load_si256(reinterpret_cast<const __m256i*>(t.bytes)));
}

__attribute__((target("avx512bw,avx512vbmi"), always_inline)) inline void store_32_pixels(__m512i luma, __m512i chroma,
                                                                                          std::uint8_t* out) {
  const __m512i uv = _mm512_xor_si512(chroma, _mm512_set1_epi8(-128));
  const __m512i y = _mm512_add_epi16(_mm512_mulhi_epu16(luma, _mm512_set1_epi16(static_cast<short>(kLumaScale))),
                                     _mm512_set1_epi16(static_cast<short>(kLumaBias)));
  const __m512i b =
      _mm512_srai_epi16(_mm512_adds_epi16(y, _mm512_maddubs_epi16(_mm512_set1_epi16(kBlueWeights), uv)), 6);
  const __m512i g =
      _mm512_srai_epi16(_mm512_subs_epi16(y, _mm512_maddubs_epi16(_mm512_set1_epi16(kGreenWeights), uv)), 6);
  const __m512i r =
      _mm512_srai_epi16(_mm512_adds_epi16(y, _mm512_maddubs_epi16(_mm512_set1_epi16(kRedWeights), uv)), 6);
  const __m512i blue_green = _mm512_packus_epi16(b, g);
  const __m512i red = _mm512_packus_epi16(r, r);
  const __m512i first =
      _mm512_permutex2var_epi8(blue_green, _mm512_load_si512(reinterpret_cast<const void*>(kBgrFirst64.bytes)), red);
  const __m512i last =
      _mm512_permutex2var_epi8(blue_green, _mm512_load_si512(reinterpret_cast<const void*>(kBgrLast32.bytes)), red);
  _mm512_storeu_si512(reinterpret_cast<void*>(out), first);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 64), _mm512_castsi512_si256(last));
}

// Pixels x .. x + 31 of the row (x even) into 96 BGR bytes.
template <YuvLayout layout>
__attribute__((target("avx512bw,avx512vbmi"), always_inline)) inline void convert_32_pixels(
    const std::uint8_t* row, const std::uint8_t* chroma_row, std::size_t x, std::uint8_t* out) {
  if constexpr (layout == YuvLayout::nv12) {
    const __m512i y = _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + x)));
    const __m512i pairs = _mm512_cvtepu16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(chroma_row + x)));
    store_32_pixels(_mm512_or_si512(y, _mm512_slli_epi16(y, 8)), _mm512_or_si512(pairs, _mm512_slli_epi32(pairs, 16)),
                    out);
  } else {
    const __m512i in = _mm512_loadu_si512(reinterpret_cast<const void*>(row + x * 2));
    const ShuffleTable& luma = layout == YuvLayout::yuyv ? kYuyvLuma : kUyvyLuma;
    const ShuffleTable& chroma = layout == YuvLayout::yuyv ? kYuyvChroma : kUyvyChroma;
    store_32_pixels(_mm512_shuffle_epi8(in, load512(luma)), _mm512_shuffle_epi8(in, load512(chroma)), out);
  }
}

// ---- Rows ----

// The blocks take the row's pointers as values: the stores go through bytes, which may alias
// anything, and a reference to them would make the compiler reload them after every store.

// A window starting at the second pixel of a chroma pair begins with that one pixel alone, so the
// vectors always start at a pair; the last few pixels of a row are done one by one.
template <YuvLayout layout>
__attribute__((target("sse2"))) void row_sse2(const RowSource& source, std::int32_t left, std::int32_t width,
                                              std::uint8_t* bgr) {
  std::int32_t x = left;
  const std::int32_t end = left + width;
  const std::uint8_t* const row = source.row;
  const std::uint8_t* const chroma = source.chroma;
  if (x % 2 != 0) {
    convert_pixels_plain(source, x, 1, bgr);
    ++x;
    bgr += 3;
  }
  for (; end - x >= 8; x += 8, bgr += 24) {
    convert_8_pixels_sse2<layout>(row, chroma, static_cast<std::size_t>(x), bgr);
  }
  if (x < end) convert_pixels_plain(source, x, end - x, bgr);
}

template <YuvLayout layout>
__attribute__((target("ssse3"))) void row_ssse3(const RowSource& source, std::int32_t left, std::int32_t width,
                                                std::uint8_t* bgr) {
  std::int32_t x = left;
  const std::int32_t end = left + width;
  const std::uint8_t* const row = source.row;
  const std::uint8_t* const chroma = source.chroma;
  if (x % 2 != 0) {
    convert_pixels_plain(source, x, 1, bgr);
    ++x;
    bgr += 3;
  }
  for (; end - x >= 8; x += 8, bgr += 24) convert_8_pixels<layout>(row, chroma, static_cast<std::size_t>(x), bgr);
  if (x < end) convert_pixels_plain(source, x, end - x, bgr);
}

template <YuvLayout layout>
__attribute__((target("avx2"))) void row_avx2(const RowSource& source, std::int32_t left, std::int32_t width,
                                              std::uint8_t* bgr) {
  std::int32_t x = left;
  const std::int32_t end = left + width;
  const std::uint8_t* const row = source.row;
  const std::uint8_t* const chroma = source.chroma;
  if (x % 2 != 0) {
    convert_pixels_plain(source, x, 1, bgr);
    ++x;
    bgr += 3;
  }
  for (; end - x >= 32; x += 32, bgr += 96) {
    convert_16_pixels<layout>(row, chroma, static_cast<std::size_t>(x), bgr);
    convert_16_pixels<layout>(row, chroma, static_cast<std::size_t>(x) + 16, bgr + 48);
  }
  if (end - x >= 16) {
    convert_16_pixels<layout>(row, chroma, static_cast<std::size_t>(x), bgr);
    x += 16;
    bgr += 48;
  }
  if (end - x >= 8) {
    convert_8_pixels<layout>(row, chroma, static_cast<std::size_t>(x), bgr);
    x += 8;
    bgr += 24;
  }
  if (x < end) convert_pixels_plain(source, x, end - x, bgr);
}

template <YuvLayout layout>
__attribute__((target("avx512bw,avx512vbmi"))) void row_avx512(const RowSource& source, std::int32_t left,
                                                               std::int32_t width, std::uint8_t* bgr) {
  std::int32_t x = left;
  const std::int32_t end = left + width;
  const std::uint8_t* const row = source.row;
  const std::uint8_t* const chroma = source.chroma;
  if (x % 2 != 0) {
    convert_pixels_plain(source, x, 1, bgr);
    ++x;
    bgr += 3;
  }
  for (; end - x >= 64; x += 64, bgr += 192) {
    convert_32_pixels<layout>(row, chroma, static_cast<std::size_t>(x), bgr);
    convert_32_pixels<layout>(row, chroma, static_cast<std::size_t>(x) + 32, bgr + 96);
  }
  for (; end - x >= 32; x += 32, bgr += 96) convert_32_pixels<layout>(row, chroma, static_cast<std::size_t>(x), bgr);
  if (end - x >= 16) {
    convert_16_pixels<layout>(row, chroma, static_cast<std::size_t>(x), bgr);
    x += 16;
    bgr += 48;
  }
  if (end - x >= 8) {
    convert_8_pixels<layout>(row, chroma, static_cast<std::size_t>(x), bgr);
    x += 8;
    bgr += 24;
  }
  if (x < end) convert_pixels_plain(source, x, end - x, bgr);
}

}  // namespace

void convert_row_sse2(const RowSource& source, std::int32_t left, std::int32_t width, std::uint8_t* bgr) {
  switch (source.layout) {
    case YuvLayout::yuyv:
      return row_sse2<YuvLayout::yuyv>(source, left, width, bgr);
    case YuvLayout::uyvy:
      return row_sse2<YuvLayout::uyvy>(source, left, width, bgr);
    case YuvLayout::nv12:
      return row_sse2<YuvLayout::nv12>(source, left, width, bgr);
  }
}

void convert_row_ssse3(const RowSource& source, std::int32_t left, std::int32_t width, std::uint8_t* bgr) {
  switch (source.layout) {
    case YuvLayout::yuyv:
      return row_ssse3<YuvLayout::yuyv>(source, left, width, bgr);
    case YuvLayout::uyvy:
      return row_ssse3<YuvLayout::uyvy>(source, left, width, bgr);
    case YuvLayout::nv12:
      return row_ssse3<YuvLayout::nv12>(source, left, width, bgr);
  }
}

void convert_row_avx2(const RowSource& source, std::int32_t left, std::int32_t width, std::uint8_t* bgr) {
  switch (source.layout) {
    case YuvLayout::yuyv:
      return row_avx2<YuvLayout::yuyv>(source, left, width, bgr);
    case YuvLayout::uyvy:
      return row_avx2<YuvLayout::uyvy>(source, left, width, bgr);
    case YuvLayout::nv12:
      return row_avx2<YuvLayout::nv12>(source, left, width, bgr);
  }
}

void convert_row_avx512(const RowSource& source, std::int32_t left, std::int32_t width, std::uint8_t* bgr) {
  switch (source.layout) {
    case YuvLayout::yuyv:
      return row_avx512<YuvLayout::yuyv>(source, left, width, bgr);
    case YuvLayout::uyvy:
      return row_avx512<YuvLayout::uyvy>(source, left, width, bgr);
    case YuvLayout::nv12:
      return row_avx512<YuvLayout::nv12>(source, left, width, bgr);
  }
}

}  // namespace runora::yuv_bgr

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#endif  // RUNORA_YUV_BGR_X86
