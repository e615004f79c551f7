#pragma once
// A V4L2 machine with one capture stick streaming YUYV 1920x1080 at 50 fps from recorded-looking
// frames, behind the same device layer the camera backend uses; buffers carry monotonic stamps. The driver's buffers are filled
// once when they are granted, as a real driver's DMA fills them without costing the processor, so
// a dequeue hands over a full buffer at no copy. Frames are converted by the machine's own
// libv4lconvert with the call the real device layer makes; only the converter is created over this
// scripted device (libv4lconvert asks the device about itself and refuses a descriptor that is not a
// video node, so the real layer's converter cannot be made without a camera).
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "capture/v4l2_io.h"

struct v4lconvert_data;

namespace runora::bench {

class RecordedYuyvIo final : public V4l2Io {
 public:
  static constexpr std::uint32_t kWidth = 1920;
  static constexpr std::uint32_t kHeight = 1080;
  // Distinct recorded frames the driver's buffers are filled with, in turn.
  static constexpr std::uint32_t kRecordedFrames = 4;

  RecordedYuyvIo();
  ~RecordedYuyvIo() override;

  // The driver has finished one more buffer, stamped now on the monotonic clock: the next dequeue
  // gets it, and the descriptor becomes readable for the capture thread.
  void make_frame_ready();
  std::uint64_t frames_dequeued() const;
  const std::vector<std::uint8_t>& recorded_frame(std::size_t i) const { return recorded_[i % recorded_.size()]; }
  static v4l2_pix_format yuyv_format();

  std::vector<std::string> device_paths() override;
  int open_device(const std::string& path) override;
  void close_device(int fd) override;
  int ioctl(int fd, unsigned long request, void* arg) override;
  void* map(int fd, std::size_t length, std::int64_t offset) override;
  void unmap(void* start, std::size_t length) override;
  std::int64_t convert_to_bgr24(int fd, const v4l2_pix_format& source, const std::uint8_t* src, std::size_t src_size,
                                std::uint8_t* dst, std::size_t dst_size, std::string& error) override;

 private:
  int dequeue(v4l2_buffer& buffer);
  void forget_converter(int fd);

  // The capture thread dequeues while the benchmark makes frames ready.
  mutable std::recursive_mutex mutex_;
  int streaming_fd_ = -1;
  std::deque<std::int64_t> ready_times_us_;
  std::vector<std::vector<std::uint8_t>> recorded_;
  std::map<int, v4lconvert_data*> converters_;  // one per descriptor, as the real device layer keeps them
  std::set<int> open_;
  std::vector<std::vector<std::uint8_t>> buffers_;
  std::deque<std::uint32_t> driver_owned_;
  bool streaming_ = false;
  std::uint64_t dequeued_ = 0;
};

}  // namespace runora::bench
