#pragma once
// Motion-JPEG frames of a camera decoded with TurboJPEG into the bottom-up BGR24 picture the
// program keeps, cropped to a window of the frame. Each frame's stream is checked before anything
// is decoded: its size must be the size the camera streams at, so a corrupt or hostile stream can
// make no large allocation. One decoder belongs to one thread.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "capture/yuv_crop.h"

namespace runora {

class MjpegCropDecoder {
 public:
  MjpegCropDecoder() = default;
  ~MjpegCropDecoder();
  MjpegCropDecoder(const MjpegCropDecoder&) = delete;
  MjpegCropDecoder& operator=(const MjpegCropDecoder&) = delete;

  // Decodes the JPEG stream (`size` bytes) of a width x height frame and copies `window` of it
  // into `picture` (window.height rows of window.width pixels, bottom row first, rows
  // `picture_stride` bytes apart). False with the reason in `error` when the stream is not a
  // JPEG picture of that size or does not decode cleanly (a torn frame).
  bool decode(const std::uint8_t* jpeg, std::size_t size, std::int32_t width, std::int32_t height,
              const PixelRect& window, std::uint8_t* picture, std::int32_t picture_stride, std::string& error);

 private:
  void* handle_ = nullptr;            // the TurboJPEG decompressor, made at first use
  std::vector<std::uint8_t> whole_;   // the decoded frame, top-down rows
};

}  // namespace runora
