#pragma once
#include <cstdint>

namespace runora {

// How a camera lays out the Y, U and V bytes of a frame.
enum class YuvLayout : std::uint8_t {
  yuyv,  // packed 4:2:2, Y0 U Y1 V
  uyvy,  // packed 4:2:2, U Y0 V Y1
  nv12,  // a Y plane, then a plane of interleaved U V at half width and half height
};

}  // namespace runora
