#pragma once
// The counters of the capture performance window: frames received since the last reset against the
// frames a 25 frames-per-second source would have delivered in the same time.
#include <cstdint>

namespace runora {

class HdmiPerformanceCounters {
 public:
  // One frame every 40 ms is what a 25 f/s camera delivers.
  static constexpr std::int32_t kExpectedSpacing_mill = 40;

  // Reset_Counters: counting starts again at `now_mill` (a timeGetTime reading).
  void Reset_Counters(std::int32_t now_mill) {
    start_mill_ = now_mill;
    received_ = 0;
  }
  void frame_received() { ++received_; }

  std::int32_t received() const { return received_; }
  // Elapsed time since the reset ÷ 40, rounded to a whole number (halves to even).
  std::int32_t calculated(std::int32_t now_mill) const;
  // received − calculated: negative when frames were lost, positive when the source runs faster.
  std::int64_t lost(std::int32_t now_mill) const {
    return static_cast<std::int64_t>(received_) - calculated(now_mill);
  }
  std::int32_t start_mill() const { return start_mill_; }

 private:
  std::int32_t start_mill_ = 0;
  std::int32_t received_ = 0;
};

}  // namespace runora
