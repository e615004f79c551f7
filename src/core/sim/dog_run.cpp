#include "sim/dog_run.h"

#include <cmath>
#include <numbers>

namespace runora {

DogRun::DogRun(double race_length_m, std::int32_t crossing_ms, const DogStride& stride)
    : race_length_m_(race_length_m), crossing_ms_(crossing_ms), stride_(stride) {
  shape_at_crossing_ = shape(static_cast<double>(crossing_ms_) / 1000.0);
}

// Speed profile (unscaled): (1 - e^(-t/tau)) * (1 + a sin(w t + phi)); its integral in closed form,
// so any frame time is answered without stepping through the race.
double DogRun::shape(double t_s) const {
  if (t_s <= 0.0) return 0.0;
  const double tau = stride_.start_up_s;
  const double a = stride_.surge;
  const double w = 2.0 * std::numbers::pi / stride_.surge_period_s;
  const double phi = stride_.surge_phase;
  const double k = 1.0 / tau;
  const double decay = std::exp(-k * t_s);
  const double cruising = t_s + (a / w) * (std::cos(phi) - std::cos(w * t_s + phi));
  const double start_up_loss = tau * (1.0 - decay);
  const double swing_loss = (decay * (-k * std::sin(w * t_s + phi) - w * std::cos(w * t_s + phi)) -
                             (-k * std::sin(phi) - w * std::cos(phi))) /
                            (k * k + w * w);
  return cruising - start_up_loss - a * swing_loss;
}

double DogRun::progress_m(double race_ms) const {
  if (race_ms <= 0.0) return 0.0;
  const double metres = race_length_m_ * (shape(race_ms / 1000.0) / shape_at_crossing_);
  // The crossing time is the truth the whole simulator is judged by: make it exact whatever the
  // rounding of the closed form does in the last bit.
  if (race_ms < static_cast<double>(crossing_ms_)) return std::fmin(metres, std::nextafter(race_length_m_, 0.0));
  return std::fmax(metres, race_length_m_);
}

double DogRun::time_at_progress_ms(double metres) const {
  if (metres <= 0.0) return 0.0;
  double low = 0.0;
  double high = static_cast<double>(crossing_ms_);
  while (progress_m(high) < metres) high *= 2.0;
  while (high - low > 0.01) {
    const double mid = 0.5 * (low + high);
    if (progress_m(mid) < metres) {
      low = mid;
    } else {
      high = mid;
    }
  }
  return high;
}

}  // namespace runora
