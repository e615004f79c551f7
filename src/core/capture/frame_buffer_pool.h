#pragma once
// Pixel buffers of stored frames, kept for the next heat window. A heat window holds hundreds of
// 2 MB frames; taking fresh memory for each one every heat costs a page fault per 4 KB on first
// touch, which is many times the cost of copying the frame itself. What is kept is bounded by what
// the next heat window can use (as many buffers as the last one held) and given back to the system
// when the camera stops, so a program between heats holds no frames' memory.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace runora {

class FrameBufferPool {
 public:
  using Buffer = std::unique_ptr<std::uint8_t[]>;

  // Never more than this many bytes are kept, whatever the bound in buffers.
  static constexpr std::size_t kMaxCachedBytes = std::size_t{2} << 30;

  // A buffer of exactly `size` bytes, recycled when one is kept, else new (contents undefined).
  Buffer take(std::size_t size);
  // Keeps the buffer for a later take of the same size. Buffers of another size than the ones
  // kept replace them: the crop size changed, and the old ones will not be asked for again.
  void give_back(Buffer buffer, std::size_t size);

  // At most `buffers` are kept from now on (the heat window just written held that many); the
  // ones beyond are freed at once.
  void keep_at_most(std::size_t buffers);
  std::size_t cached_bytes() const;
  // Frees every kept buffer (the camera stopped); the bound in buffers stays.
  void release_all();

  // The program's pool; never destroyed, so frames released during shutdown can still return.
  static FrameBufferPool& instance();

 private:
  mutable std::mutex mutex_;
  std::size_t buffer_size_ = 0;
  std::size_t max_buffers_ = static_cast<std::size_t>(-1);
  std::vector<Buffer> free_;
};

}  // namespace runora
