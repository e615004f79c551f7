#pragma once
// Pixel buffers of stored frames, kept for the next heat window. A heat window holds hundreds of
// 2 MB frames; taking fresh memory for each one every heat costs a page fault per 4 KB on first
// touch, which is many times the cost of copying the frame itself.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace runora {

class FrameBufferPool {
 public:
  using Buffer = std::unique_ptr<std::uint8_t[]>;

  // At most this many bytes are kept between heat windows; buffers beyond it are freed.
  static constexpr std::size_t kMaxCachedBytes = std::size_t{2} << 30;

  // A buffer of exactly `size` bytes, recycled when one is kept, else new (contents undefined).
  Buffer take(std::size_t size);
  // Keeps the buffer for a later take of the same size. Buffers of another size than the ones
  // kept replace them: the crop size changed, and the old ones will not be asked for again.
  void give_back(Buffer buffer, std::size_t size);

  std::size_t cached_bytes() const;
  void release_all();

  // The program's pool; never destroyed, so frames released during shutdown can still return.
  static FrameBufferPool& instance();

 private:
  mutable std::mutex mutex_;
  std::size_t buffer_size_ = 0;
  std::vector<Buffer> free_;
};

}  // namespace runora
