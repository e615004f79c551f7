#include "sim/sim_format.h"

namespace runora {

std::string SimFormat::text() const {
  return std::to_string(width) + "x" + std::to_string(height) + "@" + std::to_string(fps) + (interlaced ? "i" : "");
}

const std::vector<SimFormat>& sim_camera_formats() {
  static const std::vector<SimFormat> formats{
      {1920, 1080, 50, false},
      {1920, 1080, 25, true},
      {1280, 720, 50, false},
      {720, 576, 25, true},
      // Fast cameras: each frame a finer time step. Listed last, so saved format numbers keep.
      {1920, 1080, 100, false},
      {1280, 720, 200, false},
  };
  return formats;
}

}  // namespace runora
