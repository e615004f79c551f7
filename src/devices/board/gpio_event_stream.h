#pragma once
// The edge events of one requested GPIO line, read from its event descriptor without blocking and
// decoded record by record. A record split across reads is kept until it is whole; a record with an
// event kind we do not know is counted and skipped, never trusted.
#include <linux/gpio.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace runora {

struct GpioEdge {
  std::uint64_t timestamp_ns = 0;
  bool rising = false;  // the line's (active) value went to 1
};

class GpioEventStream {
 public:
  static constexpr std::size_t kRecordBytes = sizeof(gpioevent_data);

  struct ReadResult {
    std::vector<GpioEdge> edges;
    bool ended = false;    // the descriptor reached its end: the line is gone
    int error = 0;         // errno of a failed read (not EAGAIN)
  };

  // Does not own `fd`.
  explicit GpioEventStream(int fd) : fd_(fd) {}

  // Everything readable now.
  ReadResult read_ready();
  // Decodes bytes as they came from the descriptor; used by read_ready().
  std::vector<GpioEdge> decode(const std::uint8_t* bytes, std::size_t size);

  std::uint64_t unknown_records() const { return unknown_records_; }

 private:
  int fd_;
  std::uint8_t partial_[kRecordBytes] = {};
  std::size_t partial_size_ = 0;
  std::uint64_t unknown_records_ = 0;
};

}  // namespace runora
