/*
 * Recycles frame pixel buffers of one size under a mutex. take reuses a kept buffer of the same
 * size, give_back keeps a buffer within the buffer and byte bounds, and a new size drops the old
 * buffers.
 */
#include "capture/frame_buffer_pool.h"

namespace runora {

FrameBufferPool::Buffer FrameBufferPool::take(std::size_t size) {
  {
    std::lock_guard lock(mutex_);
    if (size == buffer_size_ && !free_.empty()) {
      Buffer b = std::move(free_.back());
      free_.pop_back();
      return b;
    }
  }
  // Allocated outside the lock; the contents are left uninitialised.
  return std::make_unique_for_overwrite<std::uint8_t[]>(size);
}

void FrameBufferPool::give_back(Buffer buffer, std::size_t size) {
  if (!buffer || size == 0) return;
  std::lock_guard lock(mutex_);
  if (size != buffer_size_) {
    free_.clear();
    buffer_size_ = size;
  }
  // Freed when `buffer` goes out of scope.
  if (free_.size() >= max_buffers_ || (free_.size() + 1) * size > kMaxCachedBytes) return;
  free_.push_back(std::move(buffer));
}

void FrameBufferPool::keep_at_most(std::size_t buffers) {
  std::lock_guard lock(mutex_);
  max_buffers_ = buffers;
  if (free_.size() > buffers) free_.resize(buffers);
}

std::size_t FrameBufferPool::cached_bytes() const {
  std::lock_guard lock(mutex_);
  return free_.size() * buffer_size_;
}

void FrameBufferPool::release_all() {
  std::lock_guard lock(mutex_);
  free_.clear();
}

FrameBufferPool& FrameBufferPool::instance() {
  // Allocated once and never deleted.
  static auto* pool = new FrameBufferPool;  // outlives every frame, including static ones
  return *pool;
}

}  // namespace runora
