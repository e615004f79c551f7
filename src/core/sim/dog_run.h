#pragma once
// One dog's run from the boxes: a seeded speed profile (a start-up from standstill and a gentle
// surge and fade around a cruising speed) scaled so that the nose reaches the finish exactly at the
// dog's crossing time, a whole number of milliseconds after the start switch closed.
#include <cstdint>

namespace runora {

struct DogStride {
  double start_up_s = 1.1;      // time constant of the acceleration from the boxes
  double surge = 0.04;          // relative size of the speed swings (below 1)
  double surge_period_s = 6.0;  // period of the speed swings
  double surge_phase = 0.0;     // radians
};

class DogRun {
 public:
  // race_length_m > 0, crossing_ms > 0.
  DogRun(double race_length_m, std::int32_t crossing_ms, const DogStride& stride);

  // Metres the nose has run at race_ms (ms after the start switch): 0 up to the start, then rising
  // strictly; below the race length before crossing_ms() and at or beyond it from then on.
  double progress_m(double race_ms) const;
  std::int32_t crossing_ms() const { return crossing_ms_; }
  double race_length_m() const { return race_length_m_; }
  // The first time (ms, to within 0.01 ms) at which progress_m reaches metres.
  double time_at_progress_ms(double metres) const;

 private:
  // Integral of the unscaled speed profile from 0 to t seconds.
  double shape(double t_s) const;

  double race_length_m_;
  std::int32_t crossing_ms_;
  DogStride stride_;
  double shape_at_crossing_;
};

}  // namespace runora
