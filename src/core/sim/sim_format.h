#pragma once
// A picture format of the simulated finish camera.
#include <cstdint>
#include <string>
#include <vector>

namespace runora {

struct SimFormat {
  std::int32_t width = 1920;
  std::int32_t height = 1080;
  std::int32_t fps = 50;     // frames per second
  bool interlaced = false;   // two fields per frame; the odd lines show the scene half a frame later

  // Milliseconds between frames, and between the two fields of an interlaced frame.
  std::int32_t frame_ms() const { return 1000 / fps; }
  std::int32_t field_ms() const { return 500 / fps; }
  // For example "1920x1080@50" or "720x576@25i".
  std::string text() const;

  friend bool operator==(const SimFormat&, const SimFormat&) = default;
};

// The formats the simulated camera offers, in the order it lists them: 1920x1080 at 50 fps,
// 1920x1080 at 25 fps interlaced, 1280x720 at 50 fps, 720x576 at 25 fps interlaced, 1920x1080 at
// 100 fps and 1280x720 at 200 fps.
const std::vector<SimFormat>& sim_camera_formats();

}  // namespace runora
