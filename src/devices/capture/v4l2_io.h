#pragma once
// The thin layer between the V4L2 camera code and the machine: device nodes, open/close, ioctl,
// buffer mapping and the conversion of a native frame into packed BGR24. The real one goes through
// libv4l2 and libv4lconvert; tests put a scripted device behind the same calls.
#include <linux/videodev2.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace runora {

class V4l2Io {
 public:
  V4l2Io() = default;
  V4l2Io(const V4l2Io&) = delete;
  V4l2Io& operator=(const V4l2Io&) = delete;
  virtual ~V4l2Io() = default;

  // The video device nodes present now, in the order of their numbers (/dev/video0, /dev/video1 ...).
  virtual std::vector<std::string> device_paths() = 0;
  // A non-blocking read-write descriptor, or -errno.
  virtual int open_device(const std::string& path) = 0;
  virtual void close_device(int fd) = 0;
  // 0 on success or -errno; an interrupted call is repeated inside.
  virtual int ioctl(int fd, unsigned long request, void* arg) = 0;
  // A shared read-write mapping of a driver buffer; nullptr on failure.
  virtual void* map(int fd, std::size_t length, std::int64_t offset) = 0;
  virtual void unmap(void* start, std::size_t length) = 0;
  // Converts `src_size` bytes of one frame in `source`'s native format into packed, top-down BGR24
  // of source.width x source.height at `dst` (`dst_size` bytes, at least width * height * 3). The
  // number of bytes written, or -1 with the reason in `error` (a torn or corrupt frame).
  virtual std::int64_t convert_to_bgr24(int fd, const v4l2_pix_format& source, const std::uint8_t* src,
                                        std::size_t src_size, std::uint8_t* dst, std::size_t dst_size,
                                        std::string& error) = 0;
};

// The machine's devices through libv4l2 and libv4lconvert.
std::unique_ptr<V4l2Io> make_libv4l2_io();

}  // namespace runora
