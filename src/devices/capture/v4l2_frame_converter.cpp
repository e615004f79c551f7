/*
 * Turns one V4L2 frame into a padded, bottom-up BGR24 picture. configure() fixes the window and
 * the row stride once per run, and convert() then dispatches on the pixel format. Packed YUV and
 * NV12 go to the YUV window converter and JPEG goes to the MJPEG decoder. Anything else, or a YUV
 * layout that the window converter rejects, is converted whole by the supplied function into
 * packed_ and then cropped. After any successful path, each row's padding bytes are zeroed.
 */
#include "capture/v4l2_frame_converter.h"

#include <cstring>

#include "capture/crop_geometry.h"

namespace runora {
namespace {

// Three bytes per pixel rounded up to a multiple of 4; width 5 gives 15, which becomes 16, and
// width 4 stays 12.
std::int32_t padded_stride(std::int32_t width) { return (width * 3 + 3) & ~3; }

}  // namespace

void V4l2FrameConverter::configure(const v4l2_pix_format& format, std::int32_t crop_width, std::int32_t crop_height) {
  format_ = format;
  const auto width = static_cast<std::int32_t>(format.width);
  const auto height = static_cast<std::int32_t>(format.height);
  // A crop is used only when it fits the frame and is smaller in at least one dimension; a crop
  // equal to the frame size counts as the whole frame.
  cropped_ = crop_width > 0 && crop_height > 0 && crop_width <= width && crop_height <= height &&
             (crop_width < width || crop_height < height);
  if (cropped_) {
    const CropWindow corner = centred_crop(width, height, crop_width, crop_height);
    window_ = {corner.left, corner.top, crop_width, crop_height};
  } else {
    window_ = {0, 0, width, height};
  }
  stride_ = padded_stride(window_.width);
}

bool V4l2FrameConverter::convert(const std::uint8_t* frame, std::size_t size, std::uint8_t* picture, std::string& error,
                                 const WholeFrameConversion& whole_frame) {
  if (!convert_window(frame, size, picture, error, whole_frame)) return false;
  // Row padding is part of the picture the channel copies: keep it zero, whatever the slot held.
  const auto window_bytes = static_cast<std::size_t>(window_.width) * 3;
  // For example a window 5 pixels wide has 15 bytes of pixels in a 16-byte stride, leaving 1
  // padding byte per row.
  const auto padding = static_cast<std::size_t>(stride_) - window_bytes;
  if (padding > 0) {
    for (std::int32_t y = 0; y < window_.height; ++y) {
      std::memset(picture + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride_) + window_bytes, 0, padding);
    }
  }
  return true;
}

bool V4l2FrameConverter::convert_window(const std::uint8_t* frame, std::size_t size, std::uint8_t* picture,
                                        std::string& error, const WholeFrameConversion& whole_frame) {
  const auto width = static_cast<std::int32_t>(format_.width);
  const auto height = static_cast<std::int32_t>(format_.height);
  const auto stride = static_cast<std::int32_t>(format_.bytesperline);
  YuvFrame yuv{YuvLayout::yuyv, frame, size, width, height, stride};
  switch (format_.pixelformat) {
    case V4L2_PIX_FMT_YUYV:
      yuv.layout = YuvLayout::yuyv;
      break;
    case V4L2_PIX_FMT_UYVY:
      yuv.layout = YuvLayout::uyvy;
      break;
    case V4L2_PIX_FMT_NV12:
      yuv.layout = YuvLayout::nv12;
      break;
    case V4L2_PIX_FMT_MJPEG:
    case V4L2_PIX_FMT_JPEG:
      return mjpeg_.decode(frame, size, width, height, window_, picture, stride_, error);
    default:
      return convert_whole_frame(frame, size, picture, error, whole_frame);
  }
  // A zero bytesperline falls back to the packed row: one byte per pixel for NV12's luma plane,
  // two for YUYV and UYVY.
  if (yuv.stride == 0) yuv.stride = yuv.layout == YuvLayout::nv12 ? width : width * 2;
  // A size of 0 signals a layout the window converter cannot take, so the whole-frame path handles
  // it.
  if (yuv_frame_bytes(yuv.layout, width, height, yuv.stride) == 0) {
    // A layout the window conversion cannot take as it is (an odd width, a row shorter than its pixels).
    return convert_whole_frame(frame, size, picture, error, whole_frame);
  }
  if (!yuv_.convert(yuv, window_, picture, stride_)) {
    error = "a short frame of " + std::to_string(size) + " bytes";
    return false;
  }
  return true;
}

bool V4l2FrameConverter::convert_whole_frame(const std::uint8_t* frame, std::size_t size, std::uint8_t* picture,
                                             std::string& error, const WholeFrameConversion& whole_frame) {
  const auto row_bytes = static_cast<std::size_t>(format_.width) * 3;
  packed_.resize(row_bytes * format_.height);
  // Without a conversion function the frame counts as failed.
  const std::int64_t written = whole_frame ? whole_frame(frame, size, packed_.data(), packed_.size(), error) : -1;
  if (written < 0 || static_cast<std::uint64_t>(written) < packed_.size()) {
    // A reason set by a failing conversion is kept; a short write, or a failure without a reason,
    // gets this text.
    if (written >= 0 || error.empty()) error = "the converted frame is short";
    return false;
  }
  const auto window_bytes = static_cast<std::size_t>(window_.width) * 3;
  for (std::int32_t y = 0; y < window_.height; ++y) {
    const std::uint8_t* from = packed_.data() + static_cast<std::size_t>(window_.top + y) * row_bytes +
                               static_cast<std::size_t>(window_.left) * 3;
    // Row top + y of the frame goes to picture row height - 1 - y, so the picture is bottom-up;
    // with height 3, y = 0 lands in row 2.
    std::uint8_t* to = picture + static_cast<std::size_t>(window_.height - 1 - y) * static_cast<std::size_t>(stride_);
    std::memcpy(to, from, window_bytes);
  }
  return true;
}

}  // namespace runora
