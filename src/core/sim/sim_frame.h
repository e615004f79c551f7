#pragma once
// The picture the simulated camera renders into: 24-bit blue-green-red, rows bottom-up and padded to
// a multiple of 4 bytes, the layout every capture source delivers.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace runora {

class SimFrame {
 public:
  static constexpr std::int32_t kMaxSide = 16384;

  // Sets the size; pixels are kept only when the size is unchanged. Throws Failure 5 for a side
  // outside 1..kMaxSide.
  void resize(std::int32_t width, std::int32_t height);

  std::int32_t width() const { return width_; }
  std::int32_t height() const { return height_; }
  std::int32_t stride() const { return stride_; }
  // First byte of the bottom row.
  const std::uint8_t* data() const { return pixels_.data(); }
  std::size_t size_bytes() const { return pixels_.size(); }
  // Start of the row shown at y (0 = top); y must lie inside the picture.
  std::uint8_t* row_from_top(std::int32_t y) {
    return pixels_.data() + static_cast<std::size_t>(height_ - 1 - y) * static_cast<std::size_t>(stride_);
  }
  const std::uint8_t* row_from_top(std::int32_t y) const {
    return pixels_.data() + static_cast<std::size_t>(height_ - 1 - y) * static_cast<std::size_t>(stride_);
  }

 private:
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  std::int32_t stride_ = 0;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace runora
