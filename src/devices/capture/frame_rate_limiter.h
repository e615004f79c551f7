#pragma once
// Thins a stream of frame times to at most a given number of frames per second. Each passed frame
// books the next slot one period after the previous slot (not after the frame), so early frames
// never add up to a rate above the cap; a frame up to a quarter period early still takes its slot,
// which keeps a 50 fps source at an even 25 under a 25 fps cap despite timing jitter.
#include <cstdint>

namespace runora {

class FrameRateLimiter {
 public:
  // 0 or less passes every frame.
  explicit FrameRateLimiter(int max_fps = 0) { set_limit(max_fps); }
  void set_limit(int max_fps);
  // Forget the frames seen so far (a new run).
  void reset() { started_ = false; }
  // Whether the frame taken at `time_us` (any steady microsecond count) is passed on.
  bool pass(std::int64_t time_us);

 private:
  std::int64_t period_us_ = 0;
  std::int64_t next_due_us_ = 0;
  bool started_ = false;
};

}  // namespace runora
