#pragma once
// One camera pixel, limited-range BT.601 YUV, turned into BGR: the arithmetic every row conversion
// shares, so the vector paths and the plain one give the same levels to the bit. The fixed-point
// form is libyuv's (6 fraction bits, luma scaled by 1.164 through a 16-bit high multiply), which
// the program used before and whose levels stored heats already hold.
#include <cstdint>

namespace runora::yuv_bgr {

// 1.164 * 64 * 65536 / 257: applied to y * 257 with a high 16-bit multiply.
constexpr int kLumaScale = 18997;
// -16 * 1.164 * 64 plus half a level (64 / 2), so the final shift rounds.
constexpr int kLumaBias = -1160;
// Chroma weights in 1/64, applied to u - 128 and v - 128.
constexpr int kBlueFromU = 128;
constexpr int kGreenFromU = 25;
constexpr int kGreenFromV = 52;
constexpr int kRedFromV = 102;

// A level with 6 fraction bits, clamped to 0..255.
constexpr std::uint8_t level(int fixed) {
  const int v = fixed >> 6;
  return static_cast<std::uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

constexpr int scaled_luma(int y) {
  return static_cast<int>((static_cast<std::uint32_t>(y) * 0x0101u * static_cast<std::uint32_t>(kLumaScale)) >> 16) +
         kLumaBias;
}

// Writes the pixel's blue, green and red bytes to out[0..2].
inline void to_bgr(int y, int u, int v, std::uint8_t* out) {
  const int luma = scaled_luma(y);
  const int cu = u - 128;
  const int cv = v - 128;
  out[0] = level(luma + cu * kBlueFromU);
  out[1] = level(luma - cu * kGreenFromU - cv * kGreenFromV);
  out[2] = level(luma + cv * kRedFromV);
}

}  // namespace runora::yuv_bgr
