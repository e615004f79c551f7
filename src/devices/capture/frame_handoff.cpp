/*
 * Moves finished frames from one capture thread to the user-interface thread through reusable
 * slots, all guarded by one mutex. The capture thread calls begin_frame, fills the slot, then
 * calls publish or cancel. Publish queues the slot and posts at most one wake to the context
 * object's thread, tagged with the run's number. Wake and on_loss drop posted work whose number no
 * longer matches run_, so close_run silences anything already posted. deliver_waiting drains the
 * queue one frame at a time, and the delivering_ flag keeps a handler that runs window events from
 * nesting a second delivery.
 */
#include "capture/frame_handoff.h"

#include <QMetaObject>

#include <algorithm>
#include <cmath>

namespace runora {

FrameView FrameHandoff::Slot::view() const {
  FrameView v(pixels.data(), width, height, stride);
  v.source_width = source_width;
  v.source_height = source_height;
  v.stamp = stamp;
  return v;
}

std::size_t FrameHandoff::capacity_for(double fps, std::size_t frame_bytes) {
  constexpr std::size_t kMin = 4;
  constexpr std::size_t kMax = 64;
  constexpr std::size_t kMaxBytes = std::size_t{256} << 20;
  // Example: 50 fps gives ceil(12.5) = 13 frames; 1920x1080 BGR24 at 6,220,800 bytes allows 43
  // frames in 256 MB, so 13 stays. An fps of 0 or less gives 4.
  std::size_t frames = fps > 0.0 ? static_cast<std::size_t>(std::ceil(fps / 4.0)) : kMin;
  frames = std::clamp(frames, kMin, kMax);
  // Never fewer than 2, even when one frame alone is larger than 256 MB.
  if (frame_bytes > 0) frames = std::min(frames, std::max<std::size_t>(kMaxBytes / frame_bytes, 2));
  return frames;
}

FrameHandoff::FrameHandoff() : context_(std::make_unique<QObject>()) {}

// Posted work dies with the context; the capture thread has been joined by now.
FrameHandoff::~FrameHandoff() = default;

void FrameHandoff::open_run(std::size_t capacity, FrameHandler on_frame, LossHandler on_loss) {
  std::lock_guard lock(mutex_);
  // Each run gets a fresh non-zero number, starting at 1, so posted wakes and losses of an earlier
  // run no longer match run_.
  static std::uint64_t next_run = 0;
  run_ = ++next_run;
  // A capacity of 0 is raised to 1.
  capacity_ = std::max<std::size_t>(capacity, 1);
  on_frame_ = std::move(on_frame);
  on_loss_ = std::move(on_loss);
  dropped_.store(0, std::memory_order_relaxed);
  // Slots beyond the new capacity's reserve are let go.
  while (slots_made_ > capacity_ + 2 && !free_.empty()) {
    free_.pop_back();
    --slots_made_;
  }
}

void FrameHandoff::close_run() {
  std::lock_guard lock(mutex_);
  // With run_ at 0, publish recycles its slot instead of queueing it, and any wake or loss still
  // posted finds no matching run.
  run_ = 0;
  while (!waiting_.empty()) {
    free_.push_back(std::move(waiting_.front()));
    waiting_.pop_front();
  }
  if (filling_) free_.push_back(std::move(filling_));
  // Cleared so that the next run's first publish posts a wake again; a wake still pending carries
  // the old run number and does nothing.
  wake_posted_ = false;
}

bool FrameHandoff::run_open() const {
  std::lock_guard lock(mutex_);
  return run_ != 0;
}

FrameHandoff::Slot& FrameHandoff::begin_frame() {
  std::lock_guard lock(mutex_);
  // Calling begin_frame again without publish or cancel returns the same half-filled slot.
  if (filling_) return *filling_;
  if (!free_.empty()) {
    filling_ = std::move(free_.back());
    free_.pop_back();
  } else if (slots_made_ < capacity_ + 2 || waiting_.empty()) {
    // Up to capacity waiting, one being filled and one in the window's hands.
    filling_ = std::make_unique<Slot>();
    ++slots_made_;
  } else {
    // Every slot allowed is in use and the window holds none back, so the oldest waiting frame is
    // overwritten and counted as dropped.
    filling_ = std::move(waiting_.front());
    waiting_.pop_front();
    dropped_.fetch_add(1, std::memory_order_relaxed);
  }
  return *filling_;
}

void FrameHandoff::cancel() {
  std::lock_guard lock(mutex_);
  if (filling_) free_.push_back(std::move(filling_));
}

void FrameHandoff::publish() {
  std::uint64_t run = 0;
  {
    std::lock_guard lock(mutex_);
    if (!filling_) return;
    if (run_ == 0) {
      free_.push_back(std::move(filling_));
      return;
    }
    // The queue holds at most capacity_ frames, so the oldest one is dropped to make room for the
    // newest.
    if (waiting_.size() >= capacity_) {
      free_.push_back(std::move(waiting_.front()));
      waiting_.pop_front();
      dropped_.fetch_add(1, std::memory_order_relaxed);
    }
    waiting_.push_back(std::move(filling_));
    // One pending wake is enough because it drains everything that is waiting, including frames
    // published after it was posted.
    if (wake_posted_) return;
    wake_posted_ = true;
    run = run_;
  }
  // Posted outside the lock, so the user-interface thread never waits on the mutex while the
  // capture thread holds it.
  QMetaObject::invokeMethod(context_.get(), [this, run] { wake(run); }, Qt::QueuedConnection);
}

void FrameHandoff::wake(std::uint64_t run) {
  {
    std::lock_guard lock(mutex_);
    if (run != run_) return;
    wake_posted_ = false;
  }
  deliver_waiting();
}

void FrameHandoff::deliver_waiting() {
  // Stops a handler that lets window events run from starting a nested delivery.
  if (delivering_) return;
  delivering_ = true;
  for (;;) {
    std::unique_ptr<Slot> in_hand;
    {
      std::lock_guard lock(mutex_);
      // The loop ends when the queue is empty or when a handler has closed the run.
      if (run_ == 0 || waiting_.empty()) break;
      in_hand = std::move(waiting_.front());
      waiting_.pop_front();
    }
    // A copy: the handler may stop the run, which replaces the handlers.
    const FrameHandler handler = on_frame_;
    if (handler) handler(in_hand->view());
    std::lock_guard lock(mutex_);
    free_.push_back(std::move(in_hand));
  }
  delivering_ = false;
}

void FrameHandoff::report_loss(const std::string& reason) {
  std::uint64_t run = 0;
  {
    std::lock_guard lock(mutex_);
    run = run_;
  }
  if (run == 0) return;
  QMetaObject::invokeMethod(context_.get(), [this, run, reason] { on_loss(run, reason); }, Qt::QueuedConnection);
}

void FrameHandoff::on_loss(std::uint64_t run, const std::string& reason) {
  {
    std::lock_guard lock(mutex_);
    if (run != run_) return;
  }
  if (delivering_) {
    // Told inside a frame's handling (it let window events run): once that frame and the ones
    // waiting behind it have been handed.
    QMetaObject::invokeMethod(context_.get(), [this, run, reason] { on_loss(run, reason); }, Qt::QueuedConnection);
    return;
  }
  // What the device delivered before it went is kept.
  deliver_waiting();
  {
    std::lock_guard lock(mutex_);
    // A frame handler called by deliver_waiting may have closed or replaced the run.
    if (run != run_) return;
  }
  const LossHandler handler = on_loss_;
  if (handler) handler(reason);
}

}  // namespace runora
