#pragma once
// CVideobuff_RGB: one stored frame of a heat window: a copy of the channel's cropped working
// picture (24-bit, bottom-up, rows padded to 4 bytes) with the frame's capture time stamps.
// Holds its pixel bytes plus a small constant; the pixel address stays put for the object's life.
#include <cstdint>
#include <memory>

#include "capture/dib_section.h"

namespace runora {

class CVideobuff_RGB {
 public:
  CVideobuff_RGB() = default;
  // Hands the pixel buffer back to the frame buffer pool for the next heat window.
  ~CVideobuff_RGB();
  CVideobuff_RGB(const CVideobuff_RGB&) = delete;
  CVideobuff_RGB& operator=(const CVideobuff_RGB&) = delete;

  std::int32_t RGB_Length() const { return rgb_length_; }
  // Allocates the pixel data anew with `length` bytes (contents undefined until filled).
  // Throws Failure 5 for a negative length; std::bad_alloc when memory runs out.
  void RGB_Length(std::int32_t length);

  // Copies RGB_Length bytes from source into the pixel data; source must hold that many bytes.
  void FillData_RGB(const std::uint8_t* source);
  // Sets RGB_Length to the picture's SizeImage and copies the picture's pixels; also remembers its
  // width and height. Throws Failure 5 for an empty picture.
  void FillData_RGB(const cDIBSection& picture);

  void PutTimestamp(std::int32_t capture_mill, std::int32_t capture_local, std::int32_t capture_delta);
  std::int32_t Capture_Mill() const { return capture_mill_; }
  std::int32_t Capture_Local() const { return capture_local_; }
  std::int32_t Capture_Delta() const { return capture_delta_; }

  // Always 0: frames are kept as uncompressed pixels.
  std::int16_t Direct_Compress() const { return direct_compress_; }

  // First pixel byte (bottom row); nullptr before RGB_Length is set.
  const std::uint8_t* Video_Adress() const { return pixels_.get(); }
  const std::uint8_t* RGB_Buffer_Address() const { return pixels_.get(); }

  // Size of the picture the data came from; 0 when filled from a bare address.
  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }

 private:
  std::unique_ptr<std::uint8_t[]> pixels_;
  std::int32_t rgb_length_ = 0;
  std::int32_t capture_mill_ = 0;
  std::int32_t capture_local_ = 0;
  std::int32_t capture_delta_ = 0;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  std::int16_t direct_compress_ = 0;
};

}  // namespace runora
