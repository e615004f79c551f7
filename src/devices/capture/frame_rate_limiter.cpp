#include "capture/frame_rate_limiter.h"

namespace runora {

void FrameRateLimiter::set_limit(int max_fps) {
  period_us_ = max_fps > 0 ? 1'000'000 / max_fps : 0;
  started_ = false;
}

bool FrameRateLimiter::pass(std::int64_t time_us) {
  if (period_us_ <= 0) return true;
  if (!started_ || time_us < next_due_us_ - 2 * period_us_) {
    // The first frame, or the clock went back: start counting from here.
    started_ = true;
    next_due_us_ = time_us + period_us_;
    return true;
  }
  if (time_us + period_us_ / 4 < next_due_us_) return false;
  next_due_us_ += period_us_;
  // After a gap (a stalled source), do not let a backlog of slots pass a burst of frames.
  if (next_due_us_ <= time_us) next_due_us_ = time_us + period_us_;
  return true;
}

}  // namespace runora
