#pragma once
// A scripted V4L2 machine behind the device layer: nodes with their abilities, formats, sizes and
// rates, and one streaming device whose driver buffers the test fills frame by frame. Descriptors
// are real event descriptors, readable while a frame waits, so a capture thread can poll them.
// The device is driven from the capture thread while the test pushes frames: every call locks.
// Read the plain fields below only while no capture thread runs; use the locked readers otherwise.
#include <sys/time.h>

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "capture/v4l2_io.h"

namespace runora::test {

struct FakeV4l2Size {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<v4l2_fract> intervals;  // empty: the device does not list rates
};

struct FakeV4l2Format {
  std::uint32_t fourcc = 0;
  std::uint32_t flags = 0;  // V4L2_FMT_FLAG_...
  std::vector<FakeV4l2Size> sizes;
  // A size range instead of a list, when set.
  bool stepwise = false;
  v4l2_frmsize_stepwise range{};
};

struct FakeV4l2Node {
  std::string path;
  std::string card;
  std::string driver = "uvcvideo";
  std::string bus = "usb-0000:00:14.0-1";
  std::uint32_t capabilities = V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_STREAMING;
  int open_error = 0;  // errno open fails with, 0 to open
  std::vector<FakeV4l2Format> formats;
};

struct FakeV4l2Frame {
  std::vector<std::uint8_t> bytes;
  std::uint32_t flags = 0;
  std::int64_t time_us = 0;
  std::int64_t bytes_used = -1;  // reported fill; -1 for the size of `bytes`
};

class FakeV4l2Io final : public runora::V4l2Io {
 public:
  ~FakeV4l2Io() override;

  std::vector<FakeV4l2Node> nodes;

  // The driver side of streaming.
  void push_frame(FakeV4l2Frame frame);
  void fail_next_dequeue(int error);  // errno the next DQBUF fails with
  void fail_next_queue(int error);    // errno the next QBUF fails with
  void refuse_conversion(bool refuse);
  std::uint32_t grant_buffers = 0;  // REQBUFS answer; 0 grants what was asked

  // Locked readers, safe while a capture thread runs.
  std::size_t requeued_count() const;
  std::size_t frames_pending() const;

  // What the program did.
  v4l2_pix_format set_format{};
  v4l2_fract set_interval{};
  std::vector<std::uint32_t> requeued;  // buffer indexes given back after streaming began
  int stream_ons = 0;
  int stream_offs = 0;
  std::size_t mapped = 0;  // mappings not yet undone
  int open_descriptors = 0;

  std::vector<std::string> device_paths() override;
  int open_device(const std::string& path) override;
  void close_device(int fd) override;
  int ioctl(int fd, unsigned long request, void* arg) override;
  void* map(int fd, std::size_t length, std::int64_t offset) override;
  void unmap(void* start, std::size_t length) override;
  std::int64_t convert_to_bgr24(int fd, const v4l2_pix_format& source, const std::uint8_t* src, std::size_t src_size,
                                std::uint8_t* dst, std::size_t dst_size, std::string& error) override;

 private:
  const FakeV4l2Node* node_of(int fd) const;
  const FakeV4l2Format* format_of(const FakeV4l2Node& node, std::uint32_t fourcc) const;
  void signal(int fd, bool readable);
  int dequeue(int fd, v4l2_buffer& buffer);

  mutable std::recursive_mutex mutex_;
  int dequeue_error_ = 0;
  int queue_error_ = 0;
  bool refuse_conversion_ = false;
  std::map<int, std::size_t> open_;  // descriptor -> node
  std::vector<std::vector<std::uint8_t>> buffers_;
  std::deque<std::uint32_t> driver_owned_;
  std::deque<FakeV4l2Frame> pending_;
  bool streaming_ = false;
  int streaming_fd_ = -1;
};

// Packs a test frame of `width` x `height` BGR pixels whose every byte tells row, column and channel
// apart: value = (row * 7 + column * 3 + channel) mod 251.
std::vector<std::uint8_t> numbered_bgr_frame(std::uint32_t width, std::uint32_t height);

}  // namespace runora::test
