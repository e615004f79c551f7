/*
 * Sizes the simulated picture.
 */
#include "sim/sim_frame.h"

#include <string>

#include "infra/failure.h"

namespace runora {

void SimFrame::resize(std::int32_t width, std::int32_t height) {
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
    throw Failure(failure_number::invalid_argument,
                  "Simulated picture size " + std::to_string(width) + "x" + std::to_string(height) + " is not possible");
  }
  // Keeps the pixels when the size is unchanged; any other size zeroes them.
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  // Example: width 5 gives 15 bytes, padded to a stride of 16.
  stride_ = (width * 3 + 3) & ~3;
  pixels_.assign(static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height_), 0);
}

}  // namespace runora
