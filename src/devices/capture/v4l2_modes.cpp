/*
 * Reads a V4L2 capture node's identity and its list of modes through the V4l2Io layer, which
 * carries every ioctl. list_v4l2_modes walks the pixel formats, asks list_sizes for each kept
 * format's frame sizes and list_intervals for each size's frame intervals, and flattens them into
 * one V4l2Mode per format, size and interval. Each enumeration stops at a failing ioctl or at a
 * fixed count, and sizes, intervals and the total number of modes are bounded.
 */
#include "capture/v4l2_modes.h"

#include <cstring>

namespace runora {
namespace {

// A driver that keeps answering is cut off here rather than listed for ever.
constexpr std::uint32_t kMaxPixelFormats = 64;
constexpr std::uint32_t kMaxSizes = 256;
constexpr std::uint32_t kMaxIntervals = 64;

struct FrameSize {
  std::uint32_t width;
  std::uint32_t height;
};

// Sizes a capture device with a free size range is most likely to be used at.
constexpr FrameSize kCommonSizes[] = {{1920, 1080}, {1280, 720}, {1024, 768}, {720, 576},
                                      {720, 480},   {640, 480},  {320, 240}};

// Both sides must be between 1 and kV4l2MaxSide; a zero or oversized side from the driver is
// dropped rather than reported.
bool sane_size(std::uint32_t width, std::uint32_t height) {
  return width > 0 && height > 0 && width <= kV4l2MaxSide && height <= kV4l2MaxSide;
}

// A text field of a driver structure: up to its first NUL, never beyond its end.
template <std::size_t N>
std::string fixed_text(const std::uint8_t (&field)[N]) {
  const void* nul = std::memchr(field, 0, N);
  // Example: a 16-byte field holding "uvc" then NUL gives length 3; a field with no NUL gives all
  // N bytes, so a driver that fills it completely is not read past its end.
  const std::size_t length = nul ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - field) : N;
  return std::string(reinterpret_cast<const char*>(field), length);
}

bool fits_step(std::uint32_t value, std::uint32_t min, std::uint32_t max, std::uint32_t step) {
  if (value < min || value > max) return false;
  // A step of 0 or 1 lets any value in the range fit. Example: min 160, step 16, value 640: (640 -
  // 160) % 16 == 0, so it fits; 650 would not.
  return step <= 1 || (value - min) % step == 0;
}

std::vector<FrameSize> list_sizes(V4l2Io& io, int fd, std::uint32_t pixel_format) {
  std::vector<FrameSize> sizes;
  v4l2_frmsizeenum size{};
  size.index = 0;
  size.pixel_format = pixel_format;
  // The answer at index 0 tells the kind of list: discrete sizes, or a single stepwise or
  // continuous range.
  if (io.ioctl(fd, VIDIOC_ENUM_FRAMESIZES, &size) != 0) {
    // No size list: the size the device is set to now, if it is in this format.
    v4l2_format current{};
    current.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (io.ioctl(fd, VIDIOC_G_FMT, &current) == 0 && current.fmt.pix.pixelformat == pixel_format &&
        sane_size(current.fmt.pix.width, current.fmt.pix.height)) {
      sizes.push_back({current.fmt.pix.width, current.fmt.pix.height});
    }
    return sizes;
  }
  if (size.type == V4L2_FRMSIZE_TYPE_DISCRETE) {
    for (std::uint32_t i = 0; i < kMaxSizes; ++i) {
      if (i > 0) {
        // Cleared before each call so fields of the previous answer are not sent back in the next
        // request.
        size = {};
        size.index = i;
        size.pixel_format = pixel_format;
        // Index 0 was already fetched above; the list ends at a failing call or at an entry that
        // is no longer discrete.
        if (io.ioctl(fd, VIDIOC_ENUM_FRAMESIZES, &size) != 0 || size.type != V4L2_FRMSIZE_TYPE_DISCRETE) break;
      }
      if (sane_size(size.discrete.width, size.discrete.height)) {
        sizes.push_back({size.discrete.width, size.discrete.height});
      }
    }
    return sizes;
  }
  // A range of sizes: offer the usual ones that fall inside it, else its largest.
  const v4l2_frmsize_stepwise range = size.stepwise;
  const bool continuous = size.type == V4L2_FRMSIZE_TYPE_CONTINUOUS;
  // Example: a continuous range from 160x120 to 1280x960 yields 1280x720, 1024x768, 720x576,
  // 720x480, 640x480 and 320x240; 1920x1080 falls outside.
  for (const FrameSize s : kCommonSizes) {
    if (fits_step(s.width, range.min_width, range.max_width, continuous ? 1 : range.step_width) &&
        fits_step(s.height, range.min_height, range.max_height, continuous ? 1 : range.step_height)) {
      sizes.push_back(s);
    }
  }
  // The range's maximum is offered only when none of the common sizes fits, and only if it passes
  // sane_size.
  if (sizes.empty() && sane_size(range.max_width, range.max_height)) {
    sizes.push_back({range.max_width, range.max_height});
  }
  return sizes;
}

// A fraction with a zero part is dropped rather than passed on as a frame interval.
bool sane_interval(const v4l2_fract& f) { return f.numerator > 0 && f.denominator > 0; }

std::vector<v4l2_fract> list_intervals(V4l2Io& io, int fd, std::uint32_t pixel_format, FrameSize size) {
  std::vector<v4l2_fract> intervals;
  for (std::uint32_t i = 0; i < kMaxIntervals; ++i) {
    v4l2_frmivalenum ival{};
    ival.index = i;
    ival.pixel_format = pixel_format;
    ival.width = size.width;
    ival.height = size.height;
    if (io.ioctl(fd, VIDIOC_ENUM_FRAMEINTERVALS, &ival) != 0) break;
    if (ival.type == V4L2_FRMIVAL_TYPE_DISCRETE) {
      if (sane_interval(ival.discrete)) intervals.push_back(ival.discrete);
      continue;
    }
    // A stepwise or continuous answer counts only at index 0; met later in a discrete list, it
    // ends the list.
    if (i > 0) break;
    // A range of rates: its fastest and its slowest.
    if (sane_interval(ival.stepwise.min)) intervals.push_back(ival.stepwise.min);
    // The slowest is added only when it differs from the fastest, so a range of one value gives
    // one interval.
    if (sane_interval(ival.stepwise.max) && (ival.stepwise.max.numerator != ival.stepwise.min.numerator ||
                                             ival.stepwise.max.denominator != ival.stepwise.min.denominator)) {
      intervals.push_back(ival.stepwise.max);
    }
    break;
  }
  return intervals;
}

}  // namespace

VideoFormat V4l2Mode::video_format() const {
  VideoFormat f;
  f.width = static_cast<std::int32_t>(width);
  f.height = static_cast<std::int32_t>(height);
  // Example: 1/30 s gives 1 * 10,000,000 / 30 = 333333 in 100 ns units; a 0/0 interval leaves
  // frame_interval_100ns at VideoFormat's default.
  if (interval_numerator > 0 && interval_denominator > 0) {
    f.frame_interval_100ns = static_cast<std::int64_t>(interval_numerator) * 10'000'000 /
                             static_cast<std::int64_t>(interval_denominator);
  }
  f.pixel_format = fourcc_text(pixel_format);
  return f;
}

std::string fourcc_text(std::uint32_t code) {
  std::string text;
  // The lowest byte is the first character; unprintable bytes become '?' and trailing spaces are
  // trimmed, so a code padded with a space shows only its letters.
  for (int shift = 0; shift < 32; shift += 8) {
    const char c = static_cast<char>((code >> shift) & 0xFFu);
    text.push_back(c >= 0x20 && c < 0x7F ? c : '?');
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::optional<CaptureSourceInfo> query_v4l2_capture_source(V4l2Io& io, int fd) {
  v4l2_capability cap{};
  if (io.ioctl(fd, VIDIOC_QUERYCAP, &cap) != 0) return std::nullopt;
  // The node's own abilities; the whole device's when the driver does not tell them apart.
  const std::uint32_t caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
  // A node lacking either the capture flag or the streaming flag yields nothing.
  if (!(caps & V4L2_CAP_VIDEO_CAPTURE) || !(caps & V4L2_CAP_STREAMING)) return std::nullopt;
  CaptureSourceInfo info;
  info.friendly_name = fixed_text(cap.card);
  const std::string driver = fixed_text(cap.driver);
  const std::string bus = fixed_text(cap.bus_info);
  // The driver name alone when the bus text is empty, else driver and bus joined by a comma; an
  // empty card name then falls back to the driver name.
  info.description = bus.empty() ? driver : driver + ", " + bus;
  if (info.friendly_name.empty()) info.friendly_name = driver;
  return info;
}

std::vector<V4l2Mode> list_v4l2_modes(V4l2Io& io, int fd) {
  std::vector<V4l2Mode> modes;
  for (std::uint32_t i = 0; i < kMaxPixelFormats; ++i) {
    v4l2_fmtdesc desc{};
    desc.index = i;
    desc.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (io.ioctl(fd, VIDIOC_ENUM_FMT, &desc) != 0) break;
    // Formats the library converts to in software are skipped, so only the device's own formats
    // are listed.
    if (desc.flags & V4L2_FMT_FLAG_EMULATED) continue;
    const bool jpeg = desc.pixelformat == V4L2_PIX_FMT_MJPEG || desc.pixelformat == V4L2_PIX_FMT_JPEG;
    // Compressed formats other than MJPEG and JPEG are dropped.
    if ((desc.flags & V4L2_FMT_FLAG_COMPRESSED) && !jpeg) continue;
    for (const FrameSize size : list_sizes(io, fd, desc.pixelformat)) {
      const std::vector<v4l2_fract> intervals = list_intervals(io, fd, desc.pixelformat, size);
      // A size with no usable interval still gets one mode, with a 0/0 interval.
      if (intervals.empty()) {
        modes.push_back({desc.pixelformat, size.width, size.height, 0, 0});
      }
      for (const v4l2_fract& f : intervals) {
        modes.push_back({desc.pixelformat, size.width, size.height, f.numerator, f.denominator});
      }
      // The limit is checked after each size, so one size can push the list past kV4l2MaxModes;
      // the resize cuts it back to exactly the limit.
      if (modes.size() >= kV4l2MaxModes) {
        modes.resize(kV4l2MaxModes);
        return modes;
      }
    }
  }
  return modes;
}

}  // namespace runora
