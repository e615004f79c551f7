#pragma once
// One frame of a camera's native pixel format turned into BGR24 by libv4lconvert. Shared by the
// device layer and by the benchmark that measures it, so both run the same conversion.
#include <linux/videodev2.h>

#include <cstddef>
#include <cstdint>
#include <string>

struct v4lconvert_data;

namespace runora {

// Converts src (a frame described by `source`) into dst as BGR24 rows, top-down. Returns the bytes
// written, or -1 with the reason in `error`.
std::int64_t convert_frame_to_bgr24(v4lconvert_data* converter, const v4l2_pix_format& source,
                                    const std::uint8_t* src, std::size_t src_size, std::uint8_t* dst,
                                    std::size_t dst_size, std::string& error);

}  // namespace runora
