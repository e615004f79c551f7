#pragma once
// What a V4L2 capture device offers: every native pixel format x frame size x frame interval
// combination it lists, read through the device layer with every count and value checked.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "capture/capture_component.h"
#include "capture/v4l2_io.h"

namespace runora {

struct V4l2Mode {
  std::uint32_t pixel_format = 0;  // V4L2 four-character code
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  // Seconds per frame as a fraction; 0/0 when the device does not say.
  std::uint32_t interval_numerator = 0;
  std::uint32_t interval_denominator = 0;

  VideoFormat video_format() const;
  friend bool operator==(const V4l2Mode&, const V4l2Mode&) = default;
};

// Limits that keep a confused or hostile driver from making us list or allocate without end.
inline constexpr std::uint32_t kV4l2MaxSide = 16384;
inline constexpr std::size_t kV4l2MaxModes = 512;

// "YUYV", "MJPG": the code's four characters, unprintable ones as '?'.
std::string fourcc_text(std::uint32_t code);

// The capture device's name and description when the node at `fd` is a single-planar video capture
// device that can stream; nothing for metadata nodes, outputs, codecs and the like.
std::optional<CaptureSourceInfo> query_v4l2_capture_source(V4l2Io& io, int fd);

// Every mode of the device at `fd`, in the device's own order: native formats only (conversions
// offered by the library are left out), compressed ones only when they are motion JPEG.
std::vector<V4l2Mode> list_v4l2_modes(V4l2Io& io, int fd);

}  // namespace runora
