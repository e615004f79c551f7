/*
 * Owns the heat window's frames in a deque of unique pointers, oldest first. Positions count from
 * 1 at the interface and from 0 inside. Frames leave only through remove_first or clear. The one
 * program-wide collection is a function-local static built on the first g_Heat_frames call.
 */
#include "capture/heat_frames.h"

#include <string>

#include "infra/failure.h"

namespace runora {
namespace {

[[noreturn]] void no_such_position(std::int32_t position, std::int32_t count) {
  throw Failure(failure_number::out_of_range, "Subscript out of range: frame " + std::to_string(position) +
                                                  " of " + std::to_string(count));
}

}  // namespace

CVideobuff_RGB& HeatFrames::add(std::unique_ptr<CVideobuff_RGB> frame) {
  if (!frame) throw Failure(failure_number::invalid_argument, "No frame to store");
  frames_.push_back(std::move(frame));
  // The returned reference stays valid while the frame is stored, because later adds leave the
  // frame where it is on the heap.
  return *frames_.back();
}

CVideobuff_RGB& HeatFrames::item(std::int32_t position) {
  if (position < 1 || position > count()) no_such_position(position, count());
  // Position 1 is index 0, the oldest frame.
  return *frames_[static_cast<std::size_t>(position - 1)];
}

const CVideobuff_RGB& HeatFrames::item(std::int32_t position) const {
  if (position < 1 || position > count()) no_such_position(position, count());
  return *frames_[static_cast<std::size_t>(position - 1)];
}

void HeatFrames::remove_first() {
  if (frames_.empty()) no_such_position(1, 0);
  frames_.pop_front();
}

void HeatFrames::clear() { frames_.clear(); }

std::int64_t HeatFrames::pixel_bytes() const {
  std::int64_t total = 0;
  for (const auto& frame : frames_) total += frame->RGB_Length();
  return total;
}

HeatFrames& g_Heat_frames() {
  static HeatFrames frames;
  return frames;
}

}  // namespace runora
