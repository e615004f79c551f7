#pragma once
// A YUYV picture that looks like one a capture stick records from a track camera: a lit sky-to-turf
// gradient, a darker running lane, slowly drifting colour and per-pixel sensor noise. Made here, so
// the bench needs no recorded file.
#include <cstdint>
#include <vector>

namespace runora::bench {

// `width` x `height` packed YUYV (Y0 U Y1 V per pixel pair, video range); `seed` changes the noise
// and shifts the picture a little, as consecutive frames differ. `width` must be even.
std::vector<std::uint8_t> recorded_yuyv_frame(std::uint32_t width, std::uint32_t height, std::uint32_t seed);

}  // namespace runora::bench
