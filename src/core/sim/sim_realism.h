#pragma once
// How far the simulated finish camera's picture is from a clean drawing: sensor noise, motion blur
// from the exposure time, a lighting gradient across the picture and a slowly changing brightness,
// dogs in neighbouring lanes overlapping one another (the camera sees the field from the side), and
// jackets whose colours vary a little from dog to dog. None of it moves a dog: the true crossing
// times and the noses' positions are the same whatever the settings.
#include <cstdint>

namespace runora {

struct SimRealism {
  // Standard deviation of the sensor noise added to every colour value, in levels of 0..255.
  double noise_levels = 0.0;
  // How long the shutter is open around each picture's moment, in milliseconds. A dog is smeared
  // over the ground it covers meanwhile; the middle of the smear is where it is at the picture's
  // time. 0 gives a sharp picture.
  double exposure_ms = 0.0;
  // Share of the brightness lost from the brightest corner (top left) to the darkest (bottom right).
  double light_falloff = 0.0;
  // Relative swing of the whole picture's brightness (clouds, floodlights warming up), and its period.
  double light_drift = 0.0;
  double light_drift_period_s = 9.0;
  // Share of a dog's height by which neighbouring lanes overlap in the picture; 0 keeps the lanes
  // apart. Below 1.
  double lane_overlap = 0.0;
  // Relative variation of each jacket colour between dogs (dye, wear, light), below 1.
  double jacket_variation = 0.0;

  // The drawing the existing tests know: no noise, no blur, even light, lanes apart.
  static constexpr SimRealism clean() { return {}; }
  // What a real track camera shows: a 1/500 s shutter, noise of a small sensor, afternoon light
  // falling off across the picture and drifting by a few per cent, the field seen from the side.
  static constexpr SimRealism track_camera() {
    SimRealism r;
    r.noise_levels = 3.0;
    r.exposure_ms = 2.0;
    r.light_falloff = 0.22;
    r.light_drift = 0.05;
    r.light_drift_period_s = 9.0;
    r.lane_overlap = 0.5;
    r.jacket_variation = 0.10;
    return r;
  }
  bool is_clean() const { return *this == SimRealism{}; }

  friend bool operator==(const SimRealism&, const SimRealism&) = default;
};

}  // namespace runora
