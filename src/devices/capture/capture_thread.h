#pragma once
// The thread a running capture device reads its device on. Its body waits in poll() on the device
// and on wake_fd(), which becomes readable when the thread is asked to stop, so a stop never waits
// for a frame or a time-out. stop() asks and joins; it is never called from the thread itself.
#include <atomic>
#include <functional>
#include <thread>

namespace runora {

class CaptureThread {
 public:
  CaptureThread();
  // Stops and joins a running thread.
  ~CaptureThread();
  CaptureThread(const CaptureThread&) = delete;
  CaptureThread& operator=(const CaptureThread&) = delete;

  // Runs `body` on a new thread; a thread still running is stopped first.
  void start(std::function<void()> body);
  // Asks the body to end and waits for it. Nothing happens when no thread runs.
  void stop();
  bool joinable() const { return thread_.joinable(); }

  // For the body: whether it is asked to end, and a descriptor to poll for that.
  bool stop_requested() const { return stop_requested_.load(std::memory_order_acquire); }
  int wake_fd() const { return wake_fd_; }

 private:
  std::thread thread_;
  std::atomic<bool> stop_requested_{false};
  int wake_fd_ = -1;
};

}  // namespace runora
