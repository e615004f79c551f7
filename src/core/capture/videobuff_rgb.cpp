/*
 * Holds one frame's pixel bytes, taken from and handed back to the shared frame buffer pool,
 * together with the frame's capture time stamps. RGB_Length sizes the buffer and FillData_RGB
 * copies pixels into it. The picture overload sizes the buffer, copies the pixels and only then
 * records the width and height, because sizing clears them.
 */
#include "capture/videobuff_rgb.h"

#include <cstring>

#include "capture/frame_buffer_pool.h"
#include "infra/failure.h"

namespace runora {

CVideobuff_RGB::~CVideobuff_RGB() {
  FrameBufferPool::instance().give_back(std::move(pixels_), static_cast<std::size_t>(rgb_length_));
}

void CVideobuff_RGB::RGB_Length(std::int32_t length) {
  if (length < 0)
    throw Failure(failure_number::invalid_argument, "Invalid frame length " + std::to_string(length));
  // An unchanged length reuses the current buffer, but the size is still cleared, as after a fresh
  // allocation.
  if (length == rgb_length_ && pixels_) {
    width_ = 0;
    height_ = 0;
    return;
  }
  FrameBufferPool::instance().give_back(std::move(pixels_), static_cast<std::size_t>(rgb_length_));
  rgb_length_ = 0;
  width_ = 0;
  height_ = 0;
  // Left uninitialised: the frame is filled right after, and a pass over it would double the cost.
  pixels_ = FrameBufferPool::instance().take(static_cast<std::size_t>(length));
  rgb_length_ = length;
}

void CVideobuff_RGB::FillData_RGB(const std::uint8_t* source) {
  // With a zero length nothing is copied, so a null source is accepted.
  if (rgb_length_ > 0) {
    if (source == nullptr) throw Failure(failure_number::invalid_argument, "No frame data to copy");
    std::memcpy(pixels_.get(), source, static_cast<std::size_t>(rgb_length_));
  }
  direct_compress_ = 0;
}

void CVideobuff_RGB::FillData_RGB(const cDIBSection& picture) {
  if (picture.empty()) throw Failure(failure_number::invalid_argument, "No frame picture to copy");
  RGB_Length(picture.SizeImage());
  FillData_RGB(picture.DIBSectionBitsPtr());
  width_ = picture.Width();
  height_ = picture.Height();
}

void CVideobuff_RGB::PutTimestamp(std::int32_t capture_mill, std::int32_t capture_local, std::int32_t capture_delta) {
  capture_mill_ = capture_mill;
  capture_local_ = capture_local;
  capture_delta_ = capture_delta;
}

}  // namespace runora
