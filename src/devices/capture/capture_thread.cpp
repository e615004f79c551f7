/*
 * Runs a capture body on a std::thread and ends it through a flag plus an eventfd that the body
 * can poll. stop() sets the flag, writes to the eventfd to wake the body, and joins. start() stops
 * any earlier thread and drains the eventfd before starting the new one.
 */
#include "capture/capture_thread.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "infra/failure.h"

namespace runora {

CaptureThread::CaptureThread() {
  // Non-blocking mode lets the drain loop in start() end once the counter is empty. EFD_CLOEXEC
  // keeps the descriptor out of child processes.
  wake_fd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (wake_fd_ < 0) {
    throw Failure(failure_number::io_error, std::string("A capture thread could not be prepared: ") + std::strerror(errno));
  }
}

CaptureThread::~CaptureThread() {
  stop();
  ::close(wake_fd_);
}

void CaptureThread::start(std::function<void()> body) {
  stop();
  std::uint64_t count = 0;
  // Each read returns and resets the counter, and the loop ends when read fails on an empty
  // counter. This keeps a wake left from the previous stop from waking the new body at once.
  while (::read(wake_fd_, &count, sizeof count) > 0) {
  }
  stop_requested_.store(false, std::memory_order_release);
  thread_ = std::thread(std::move(body));
}

void CaptureThread::stop() {
  if (!thread_.joinable()) return;
  // The flag is stored before the write, so a body woken by the eventfd already sees the request.
  stop_requested_.store(true, std::memory_order_release);
  const std::uint64_t one = 1;
  // The write's result is ignored; a body that checks stop_requested() still ends.
  [[maybe_unused]] const ssize_t written = ::write(wake_fd_, &one, sizeof one);
  thread_.join();
}

}  // namespace runora
