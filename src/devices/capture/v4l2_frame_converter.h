#pragma once
// One driver buffer of a V4L2 camera turned into the picture the capture channel keeps: bottom-up
// BGR24 rows padded to 4 bytes, only the centred crop window when one is asked for and fits the
// frame, else the whole frame. YUYV, UYVY and NV12 go through the one-pass window conversion
// (yuv_crop.h) and motion JPEG through TurboJPEG, converting only the window; every other format
// goes whole through the device layer's libv4lconvert and is cropped afterwards.
#include <linux/videodev2.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "capture/mjpeg_crop_decoder.h"
#include "capture/yuv_crop.h"

namespace runora {

class V4l2FrameConverter {
 public:
  // The device layer's conversion of a whole frame into packed top-down BGR24 (V4l2Io's).
  using WholeFrameConversion = std::function<std::int64_t(const std::uint8_t* src, std::size_t src_size,
                                                          std::uint8_t* dst, std::size_t dst_size, std::string& error)>;

  // The format the device streams in, and the crop window's size (0 x 0 for whole frames).
  void configure(const v4l2_pix_format& format, std::int32_t crop_width, std::int32_t crop_height);

  // The picture each frame becomes.
  std::int32_t width() const { return window_.width; }
  std::int32_t height() const { return window_.height; }
  std::int32_t stride() const { return stride_; }
  std::size_t picture_bytes() const { return static_cast<std::size_t>(stride_) * static_cast<std::size_t>(window_.height); }
  // Whether the picture is the crop window of the frame rather than the whole frame.
  bool cropped() const { return cropped_; }
  std::int32_t frame_width() const { return static_cast<std::int32_t>(format_.width); }
  std::int32_t frame_height() const { return static_cast<std::int32_t>(format_.height); }

  // Converts `size` bytes of one frame into `picture` (picture_bytes() long). False with the reason
  // in `error` for a short, corrupt or unconvertible frame.
  bool convert(const std::uint8_t* frame, std::size_t size, std::uint8_t* picture, std::string& error,
               const WholeFrameConversion& whole_frame);

 private:
  bool convert_window(const std::uint8_t* frame, std::size_t size, std::uint8_t* picture, std::string& error,
                      const WholeFrameConversion& whole_frame);
  bool convert_whole_frame(const std::uint8_t* frame, std::size_t size, std::uint8_t* picture, std::string& error,
                           const WholeFrameConversion& whole_frame);

  v4l2_pix_format format_{};
  PixelRect window_;
  std::int32_t stride_ = 0;
  bool cropped_ = false;
  YuvCropConverter yuv_;
  MjpegCropDecoder mjpeg_;
  std::vector<std::uint8_t> packed_;  // a whole frame from libv4lconvert, top-down
};

}  // namespace runora
