/*
 * Decodes one Motion-JPEG frame and keeps a window of it. It checks the buffer and the window's
 * geometry first, creates the TurboJPEG decompressor on first use, and compares the header's size
 * with the stream's size. Only then does it decompress the whole frame, top row first, into
 * whole_. The window's rows are then copied into the caller's picture, bottom row first. whole_ is
 * reused across calls and reallocates only when a frame needs more room.
 */
#include "capture/mjpeg_crop_decoder.h"

#include <turbojpeg.h>

#include <climits>
#include <cstring>

namespace runora {

MjpegCropDecoder::~MjpegCropDecoder() {
  if (handle_ != nullptr) tjDestroy(handle_);
}

bool MjpegCropDecoder::decode(const std::uint8_t* jpeg, std::size_t size, std::int32_t width, std::int32_t height,
                              const PixelRect& window, std::uint8_t* picture, std::int32_t picture_stride,
                              std::string& error) {
  // TurboJPEG takes the length as unsigned long.
  if (jpeg == nullptr || size == 0 || size > ULONG_MAX) {
    error = "empty JPEG frame";
    return false;
  }
  // The bounds are written as left > width - window.width so nothing overflows. Example: with
  // width 640 and a window 200 wide, left 440 passes and left 441 is rejected.
  if (width <= 0 || height <= 0 || window.width <= 0 || window.height <= 0 || window.left < 0 || window.top < 0 ||
      window.left > width - window.width || window.top > height - window.height) {
    error = "the crop window does not lie inside the frame";
    return false;
  }
  if (handle_ == nullptr) handle_ = tjInitDecompress();
  if (handle_ == nullptr) {
    error = "the JPEG decoder could not be created";
    return false;
  }
  int stream_width = 0;
  int stream_height = 0;
  int subsampling = 0;
  int colourspace = 0;
  if (tjDecompressHeader3(handle_, jpeg, static_cast<unsigned long>(size), &stream_width, &stream_height, &subsampling,
                          &colourspace) != 0) {
    error = std::string("not a JPEG frame: ") + tjGetErrorStr2(handle_);
    return false;
  }
  // The header is checked before whole_ is resized, so the allocation is set by the stream's known
  // size and not by the JPEG data.
  if (stream_width != width || stream_height != height) {
    error = "a JPEG frame of " + std::to_string(stream_width) + "x" + std::to_string(stream_height) + " in a " +
            std::to_string(width) + "x" + std::to_string(height) + " stream";
    return false;
  }
  const auto row_bytes = static_cast<std::size_t>(width) * 3;
  whole_.resize(row_bytes * static_cast<std::size_t>(height));
  // Warnings count too: a stream that ends early leaves grey rows, and a torn picture is no frame
  // to time a dog on.
  if (tjDecompress2(handle_, jpeg, static_cast<unsigned long>(size), whole_.data(), width, static_cast<int>(row_bytes),
                    height, TJPF_BGR, TJFLAG_STOPONWARNING) != 0) {
    error = std::string("the JPEG frame does not decode: ") + tjGetErrorStr2(handle_);
    return false;
  }
  const auto window_bytes = static_cast<std::size_t>(window.width) * 3;
  for (std::int32_t y = 0; y < window.height; ++y) {
    const std::uint8_t* from = whole_.data() + static_cast<std::size_t>(window.top + y) * row_bytes +
                               static_cast<std::size_t>(window.left) * 3;
    // Window row y goes to picture row height-1-y: with a window 100 rows high, its top row lands
    // in row 99.
    std::uint8_t* to = picture + static_cast<std::size_t>(window.height - 1 - y) * static_cast<std::size_t>(picture_stride);
    std::memcpy(to, from, window_bytes);
  }
  return true;
}

}  // namespace runora
