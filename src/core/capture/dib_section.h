#pragma once
// cDIBSection: the one in-memory picture of the program. 24 bits per pixel in blue-green-red order,
// rows stored bottom-up, each row padded to a multiple of 4 bytes, pixel memory directly addressable
// so that the JPEG codec, the image operations and block copies work on whole frames at once.
#include <cstdint>
#include <memory>
#include <string>

#include "capture/bgr.h"

namespace runora {

class cDIBSection {
 public:
  // Largest side accepted by Create: far beyond any camera, small enough that
  // BytesPerScanLine × height always fits a signed 32-bit image size.
  static constexpr std::int32_t kMaxSide = 16384;

  cDIBSection() = default;
  cDIBSection(const cDIBSection&) = delete;
  cDIBSection& operator=(const cDIBSection&) = delete;
  cDIBSection(cDIBSection&&) noexcept = default;
  cDIBSection& operator=(cDIBSection&&) noexcept = default;
  ~cDIBSection() = default;

  // Width × 3 rounded up to a multiple of 4; 0 for a width outside 1..kMaxSide.
  static std::int32_t bytes_per_scan_line(std::int32_t width);

  // (Re)creates the picture, black, with new pixel memory: the previous pixels and address are
  // gone even when the size is the same. Returns false and leaves the picture empty when a side is
  // outside 1..kMaxSide or memory cannot be had.
  bool Create(std::int32_t width, std::int32_t height);
  // Releases the pixel memory; the picture is empty afterwards.
  void ClearUp();

  bool empty() const { return pixels_ == nullptr; }
  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }
  std::int32_t BytesPerScanLine() const { return stride_; }
  std::int32_t SizeImage() const { return stride_ * height_; }
  // First byte of the bottom row; nullptr while empty.
  std::uint8_t* DIBSectionBitsPtr() { return pixels_.get(); }
  const std::uint8_t* DIBSectionBitsPtr() const { return pixels_.get(); }

  // Free label set by owners; no effect on the picture.
  const std::string& ID_string() const { return id_string_; }
  void ID_string(std::string id) { id_string_ = std::move(id); }

  // Kept for owners that switch scaled drawing on and off; drawing always scales when the
  // destination rectangle asks for it.
  bool UseDrawDib() const { return use_draw_dib_; }
  void UseDrawDib(bool use) { use_draw_dib_ = use; }

  // Sets every pixel to one colour given with red in the lowest byte; padding bytes stay as they are.
  void Fill_with_RGB(std::uint32_t colour);

  // Picture coordinates as shown: x from the left, y from the top. Rows are bottom-up in memory,
  // so row y lives at memory row Height − 1 − y.
  bool contains(std::int32_t x, std::int32_t y) const {
    return x >= 0 && y >= 0 && x < width_ && y < height_;
  }
  // Start of the row shown at y (0 = top). Throws Failure 9 outside the picture.
  std::uint8_t* row_from_top(std::int32_t y);
  const std::uint8_t* row_from_top(std::int32_t y) const;
  // One pixel; throws Failure 9 outside the picture.
  Bgr pixel(std::int32_t x, std::int32_t y) const;
  void set_pixel(std::int32_t x, std::int32_t y, Bgr colour);

  // Draws this picture into target's rectangle (dest_left, dest_top, dest_width, dest_height),
  // taking the source from (source_left, source_top) to this picture's right and bottom edges and
  // scaling it to the rectangle (nearest pixel). A negative destination width or height means this
  // picture's own. Clipped to both pictures; a 1:1 draw is a row copy. Returns false when either
  // picture is empty or nothing lies inside.
  bool DIB_PaintPicture(cDIBSection& target, std::int32_t dest_left, std::int32_t dest_top,
                        std::int32_t dest_width = -1, std::int32_t dest_height = -1, std::int32_t source_left = 0,
                        std::int32_t source_top = 0) const;
  // Draws the source rectangle (left, top, width, height) of this picture scaled over the whole of
  // target. Returns false when either picture is empty or the rectangle holds no pixel of this picture.
  bool DIB_DrawDib2(cDIBSection& target, std::int32_t source_top, std::int32_t source_left,
                    std::int32_t source_width, std::int32_t source_height) const;

 private:
  struct FreeBytes {
    void operator()(std::uint8_t* p) const noexcept;
  };
  std::unique_ptr<std::uint8_t, FreeBytes> pixels_;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  std::int32_t stride_ = 0;
  bool use_draw_dib_ = false;
  std::string id_string_;
};

}  // namespace runora
