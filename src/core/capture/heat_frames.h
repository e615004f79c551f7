#pragma once
// The frames of one heat window, in arrival order, positions counted from 1. The program keeps one
// such collection, g_Heat_frames(), from capture start until the frames are in the recording.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>

#include "capture/videobuff_rgb.h"

namespace runora {

class HeatFrames {
 public:
  // Appends a frame at position count() + 1 and returns it. Throws Failure 5 for a null frame.
  CVideobuff_RGB& add(std::unique_ptr<CVideobuff_RGB> frame);
  std::int32_t count() const { return static_cast<std::int32_t>(frames_.size()); }
  // The frame at position 1..count(); throws Failure 9 "Subscript out of range" otherwise.
  CVideobuff_RGB& item(std::int32_t position);
  const CVideobuff_RGB& item(std::int32_t position) const;
  // Removes the frame at position 1 (the oldest); throws Failure 9 when empty.
  void remove_first();
  void clear();
  // Pixel bytes held by all frames together.
  std::int64_t pixel_bytes() const;

 private:
  std::deque<std::unique_ptr<CVideobuff_RGB>> frames_;
};

// The program-wide heat window, created on first use.
HeatFrames& g_Heat_frames();

}  // namespace runora
