/*
 * Gives access to the machine's video devices. It lists them by scanning /dev for video nodes in
 * numeric order, opens them non-blocking through libv4l2, and retries ioctls that are interrupted
 * by a signal. Failures come back as negative errno values or as nullptr. Each file descriptor
 * gets a libv4lconvert context, made on its first conversion under a mutex and destroyed when the
 * device is closed or the object is destroyed.
 */
#include "capture/libv4l2_io.h"

#include <fcntl.h>
#include <libv4l2.h>
#include <libv4lconvert.h>
#include <sys/mman.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <string_view>

#include "capture/v4l2_bgr_conversion.h"

namespace runora {
namespace {

// The number of a node named "video<digits>", or -1.
long video_node_number(std::string_view name) {
  constexpr std::string_view prefix = "video";
  // Rejects a bare "video" and more than six digits, so the number always fits in a long.
  if (name.substr(0, prefix.size()) != prefix || name.size() == prefix.size() || name.size() > prefix.size() + 6) {
    return -1;
  }
  long n = 0;
  for (const char c : name.substr(prefix.size())) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace

LibV4l2Io::~LibV4l2Io() {
  // Only the converters are destroyed here; device descriptors that are still open are not closed.
  for (auto& [fd, converter] : converters_) v4lconvert_destroy(converter);
}

std::vector<std::string> LibV4l2Io::device_paths() {
  std::vector<std::pair<long, std::string>> found;
  std::error_code ec;
  // The error-code form means an unreadable /dev gives an empty list instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator("/dev", ec)) {
    const std::string name = entry.path().filename().string();
    const long n = video_node_number(name);
    if (n >= 0) found.emplace_back(n, entry.path().string());
  }
  // Sorting on the number first puts video2 before video10.
  std::sort(found.begin(), found.end());
  std::vector<std::string> paths;
  for (auto& f : found) paths.push_back(std::move(f.second));
  return paths;
}

int LibV4l2Io::open_device(const std::string& path) {
  const int fd = v4l2_open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  return fd < 0 ? -errno : fd;
}

void LibV4l2Io::close_device(int fd) {
  std::lock_guard lock(converters_mutex_);
  const auto converter = converters_.find(fd);
  if (converter != converters_.end()) {
    v4lconvert_destroy(converter->second);
    converters_.erase(converter);
  }
  // The converter made from this descriptor is destroyed before the descriptor is closed.
  v4l2_close(fd);
}

int LibV4l2Io::ioctl(int fd, unsigned long request, void* arg) {
  for (;;) {
    if (v4l2_ioctl(fd, request, arg) == 0) return 0;
    // A call interrupted by a signal (EINTR) is repeated; any other failure returns -errno.
    if (errno != EINTR) return -errno;
  }
}

void* LibV4l2Io::map(int fd, std::size_t length, std::int64_t offset) {
  void* start = v4l2_mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, fd, static_cast<off_t>(offset));
  return start == MAP_FAILED ? nullptr : start;
}

void LibV4l2Io::unmap(void* start, std::size_t length) { v4l2_munmap(start, length); }

std::int64_t LibV4l2Io::convert_to_bgr24(int fd, const v4l2_pix_format& source, const std::uint8_t* src,
                                         std::size_t src_size, std::uint8_t* dst, std::size_t dst_size,
                                         std::string& error) {
  // libv4lconvert takes its buffer sizes as int.
  if (src_size > INT_MAX || dst_size > INT_MAX) {
    error = "frame too large to convert";
    return -1;
  }
  v4lconvert_data* converter = nullptr;
  {
    // One converter per device, used by that device's capture thread only.
    std::lock_guard lock(converters_mutex_);
    // The reference inserts a null entry for a new descriptor. A creation failure erases that
    // entry, so the next frame tries again.
    v4lconvert_data*& made = converters_[fd];
    if (!made) made = v4lconvert_create(fd);
    if (!made) {
      converters_.erase(fd);
      error = "the frame converter could not be created";
      return -1;
    }
    converter = made;
  }
  return convert_frame_to_bgr24(converter, source, src, src_size, dst, dst_size, error);
}

std::unique_ptr<V4l2Io> make_libv4l2_io() { return std::make_unique<LibV4l2Io>(); }

}  // namespace runora
