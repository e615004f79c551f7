#pragma once
// How far the simulated finish camera's picture is from a clean drawing: sensor noise, motion blur
// from the exposure time, a lighting gradient across the picture and a slowly changing brightness,
// dogs in neighbouring lanes overlapping one another (the camera sees the field from the side), and
// jackets whose colours vary a little from dog to dog, a rolling shutter that sees each row of a
// picture at its own moment, and the lure running ahead of the field. None of it moves a dog: the
// true crossing times and the noses' positions are the same whatever the settings.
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
  // Rolling shutter: how long after the top row the bottom row of a picture is exposed, in
  // milliseconds (of a field for an interlaced format). 0 is a global shutter, every row at once.
  // A camera cannot read its rows slower than it delivers pictures, so at a high frame rate the
  // readout is at most the picture period.
  double readout_ms = 0.0;
  // The lure on its post, running ahead of the field at an even speed and crossing the line
  // TrackSimulator::kLureLead_ms before the leader: the straight upright edge a readout is
  // measured against.
  bool lure = false;

  // The drawing the existing tests know: no noise, no blur, even light, lanes apart.
  static constexpr SimRealism clean() { return {}; }
  // What a real track camera shows: a 1/500 s shutter, a sensor read row by row over 16 ms, noise
  // of a small sensor, afternoon light falling off across the picture and drifting by a few per
  // cent, the field seen from the side. No lure: the field alone, as the timing is judged on it.
  static constexpr SimRealism track_camera() {
    SimRealism r;
    r.noise_levels = 3.0;
    r.exposure_ms = 2.0;
    r.light_falloff = 0.22;
    r.light_drift = 0.05;
    r.light_drift_period_s = 9.0;
    r.lane_overlap = 0.5;
    r.jacket_variation = 0.10;
    r.readout_ms = 16.0;  // the CMOS sensor of a camera filming 1080p at 50 frames a second
    return r;
  }
  // The track camera with a perfect sensor in steady light: no noise, no motion blur, no light
  // falling off or drifting. The field, the jackets and the rolling shutter stay as they are.
  static constexpr SimRealism sharp_and_steady() {
    SimRealism r = track_camera();
    r.noise_levels = 0;
    r.exposure_ms = 0;
    r.light_falloff = 0;
    r.light_drift = 0;
    return r;
  }
  bool is_clean() const { return *this == SimRealism{}; }

  friend bool operator==(const SimRealism&, const SimRealism&) = default;
};

}  // namespace runora
