/*
 * Converts one captured frame with libv4lconvert into packed BGR24 of the same width and height,
 * progressive, with rows width*3 bytes apart. It returns the bytes written, or -1 with a reason in
 * error.
 */
#include "capture/v4l2_bgr_conversion.h"

#include <libv4lconvert.h>

#include <climits>

namespace runora {

std::int64_t convert_frame_to_bgr24(v4lconvert_data* converter, const v4l2_pix_format& source,
                                    const std::uint8_t* src, std::size_t src_size, std::uint8_t* dst,
                                    std::size_t dst_size, std::string& error) {
  // libv4lconvert takes buffer sizes as int.
  if (src_size > INT_MAX || dst_size > INT_MAX) {
    error = "frame too large to convert";
    return -1;
  }
  v4l2_format from{};
  from.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  from.fmt.pix = source;
  v4l2_format to{};
  to.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  to.fmt.pix.width = source.width;
  to.fmt.pix.height = source.height;
  to.fmt.pix.pixelformat = V4L2_PIX_FMT_BGR24;
  to.fmt.pix.field = V4L2_FIELD_NONE;
  to.fmt.pix.bytesperline = source.width * 3;
  // Example: 640x480 gives rows of 1920 bytes and 921,600 bytes in all.
  to.fmt.pix.sizeimage = source.width * source.height * 3;
  // libv4lconvert takes the source as writable although it only reads it.
  const int written = v4lconvert_convert(converter, &from, &to, const_cast<std::uint8_t*>(src),
                                         static_cast<int>(src_size), dst, static_cast<int>(dst_size));
  if (written < 0) {
    const char* message = v4lconvert_get_error_message(converter);
    // The library's message is used when it has one; otherwise a generic reason is given.
    error = message && *message ? message : "the frame could not be converted";
    return -1;
  }
  return written;
}

}  // namespace runora
