/*
 * Reads a GPIO line's event descriptor in bounded bursts and turns its bytes into edges.
 * read_ready() makes up to four reads of up to 64 records each. decode() keeps a record split
 * across reads in partial_ until its remaining bytes arrive.
 */
#include "board/gpio_event_stream.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace runora {
namespace {

// Reads at most this many records per wake-up, so a line that chatters cannot hold the event loop.
constexpr std::size_t kRecordsPerRead = 64;
// With 64 records a read, one wake-up takes at most 256 events; any further records stay in the
// descriptor for a later wake-up.
constexpr int kReadsPerWakeUp = 4;

}  // namespace

std::vector<GpioEdge> GpioEventStream::decode(const std::uint8_t* bytes, std::size_t size) {
  std::vector<GpioEdge> edges;
  while (size > 0) {
    // take first completes the held partial record: with 5 bytes held, at most kRecordBytes - 5
    // more are copied.
    const std::size_t take = std::min(size, kRecordBytes - partial_size_);
    std::memcpy(partial_ + partial_size_, bytes, take);
    partial_size_ += take;
    bytes += take;
    size -= take;
    // Fewer bytes than a whole record are left: they stay in partial_ for the next call.
    if (partial_size_ < kRecordBytes) break;
    partial_size_ = 0;
    gpioevent_data record{};
    // The record is copied into an aligned struct before its fields are read.
    std::memcpy(&record, partial_, sizeof record);
    if (record.id == GPIOEVENT_EVENT_RISING_EDGE || record.id == GPIOEVENT_EVENT_FALLING_EDGE) {
      edges.push_back({record.timestamp, record.id == GPIOEVENT_EVENT_RISING_EDGE});
    } else {
      ++unknown_records_;
    }
  }
  return edges;
}

GpioEventStream::ReadResult GpioEventStream::read_ready() {
  ReadResult result;
  std::uint8_t buffer[kRecordBytes * kRecordsPerRead];
  for (int i = 0; i < kReadsPerWakeUp; ++i) {
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n > 0) {
      std::vector<GpioEdge> edges = decode(buffer, static_cast<std::size_t>(n));
      result.edges.insert(result.edges.end(), edges.begin(), edges.end());
      continue;
    }
    // A read of 0 marks the end of the stream. EINTR retries but uses up one of the reads. EAGAIN
    // ends the burst without an error.
    if (n == 0) {
      result.ended = true;
    } else if (errno == EINTR) {
      continue;
    } else if (errno != EAGAIN && errno != EWOULDBLOCK) {
      result.error = errno;
    }
    break;
  }
  return result;
}

}  // namespace runora
