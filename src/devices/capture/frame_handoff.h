#pragma once
// Finished frames of one capture thread on their way to the user-interface thread. The capture
// thread fills a slot (pixels, sizes and stamp) and publishes it; the user-interface thread hands
// published frames to the run's frame handler in order. The capture thread never waits for the
// window: when every slot is taken and the window has fallen behind, the oldest frame not yet
// handed is dropped and counted. Slots are kept from run to run, so a running capture allocates
// nothing once each slot has held a frame of the run's size.
#include <QObject>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "capture/capture_component.h"

namespace runora {

class FrameHandoff {
 public:
  struct Slot {
    std::vector<std::uint8_t> pixels;  // bottom-up BGR24 rows of `stride` bytes
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t stride = 0;
    std::int32_t source_width = 0;  // set when the picture is the crop window of a larger frame
    std::int32_t source_height = 0;
    FrameStamp stamp;

    FrameView view() const;
  };
  using FrameHandler = std::function<void(const FrameView& frame)>;
  using LossHandler = std::function<void(const std::string& reason)>;

  // Frames that may wait: a quarter of a second of frames at `fps`, at least 4 and at most 64,
  // and no more than fit in 256 MB at `frame_bytes` each.
  static std::size_t capacity_for(double fps, std::size_t frame_bytes);

  // Handlers run on the thread that creates the handoff (the user-interface thread).
  FrameHandoff();
  ~FrameHandoff();
  FrameHandoff(const FrameHandoff&) = delete;
  FrameHandoff& operator=(const FrameHandoff&) = delete;

  // ---- user-interface thread ---------------------------------------------------------------
  // A new run, before its capture thread starts: up to `capacity` frames may wait; the counters
  // start at 0.
  void open_run(std::size_t capacity, FrameHandler on_frame, LossHandler on_loss);
  // After the run's capture thread has been joined: frames still waiting are discarded and no
  // handler of the run is called any more (also not for a loss already reported).
  void close_run();
  // Hands every waiting frame to the frame handler now. A frame handler that lets window events
  // run does not get the next frame inside its own call: frames are handed one after another.
  void deliver_waiting();
  bool run_open() const;

  // ---- capture thread --------------------------------------------------------------------
  // A slot to fill; call publish() or cancel() before the next begin_frame().
  Slot& begin_frame();
  void publish();
  void cancel();
  // The device is gone or failed: told to the loss handler on the user-interface thread once the
  // frames published before it have been handed over.
  void report_loss(const std::string& reason);

  // Frames dropped in this run because the user-interface thread fell behind (any thread).
  std::uint64_t dropped() const { return dropped_.load(std::memory_order_relaxed); }

 private:
  void wake(std::uint64_t run);
  void on_loss(std::uint64_t run, const std::string& reason);

  std::unique_ptr<QObject> context_;  // lives on the user-interface thread; posted work runs there
  mutable std::mutex mutex_;
  std::uint64_t run_ = 0;  // 0: no run open
  std::size_t capacity_ = 0;
  std::size_t slots_made_ = 0;
  std::deque<std::unique_ptr<Slot>> waiting_;
  std::vector<std::unique_ptr<Slot>> free_;
  std::unique_ptr<Slot> filling_;
  bool wake_posted_ = false;
  std::atomic<std::uint64_t> dropped_{0};

  // User-interface thread only.
  FrameHandler on_frame_;
  LossHandler on_loss_;
  bool delivering_ = false;
};

}  // namespace runora
