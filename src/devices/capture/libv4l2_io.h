#pragma once
// The machine's video devices through libv4l2 (so its plugins and quirk handling apply) and one
// libv4lconvert context per open device for the formats nothing faster converts. Devices are read
// on their capture threads while the source list opens others on the user-interface thread.
#include <map>
#include <mutex>

#include "capture/v4l2_io.h"

struct v4lconvert_data;

namespace runora {

class LibV4l2Io final : public V4l2Io {
 public:
  ~LibV4l2Io() override;

  std::vector<std::string> device_paths() override;
  int open_device(const std::string& path) override;
  void close_device(int fd) override;
  int ioctl(int fd, unsigned long request, void* arg) override;
  void* map(int fd, std::size_t length, std::int64_t offset) override;
  void unmap(void* start, std::size_t length) override;
  std::int64_t convert_to_bgr24(int fd, const v4l2_pix_format& source, const std::uint8_t* src, std::size_t src_size,
                                std::uint8_t* dst, std::size_t dst_size, std::string& error) override;

 private:
  std::mutex converters_mutex_;
  std::map<int, v4lconvert_data*> converters_;
};

}  // namespace runora
