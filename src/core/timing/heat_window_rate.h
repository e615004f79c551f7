#pragma once
// The frame rate a heat window was captured at, read from its frames' time stamps.
#include <cstdint>
#include <vector>

namespace runora {

// Whole frames per second from the median of the positive spacings between consecutive time
// stamps (timer milliseconds, in capture order): a burst of frames handed over at one reading or
// a stall of the source does not move it. 0 when fewer than two frames are a spacing apart.
std::int32_t frames_per_second_of_stamps(const std::vector<std::int32_t>& capture_mill);

}  // namespace runora
