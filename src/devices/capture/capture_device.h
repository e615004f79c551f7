#pragma once
// One opened capture source as a backend provides it: its formats, the chosen format, an optional
// frame-rate cap, and frames handed to a handler on the user-interface thread from start to stop.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "capture/capture_component.h"

namespace runora {

class CaptureDevice {
 public:
  using FrameHandler = std::function<void(const FrameView& frame)>;
  using StopHandler = std::function<void(const std::string& reason)>;

  CaptureDevice() = default;
  CaptureDevice(const CaptureDevice&) = delete;
  CaptureDevice& operator=(const CaptureDevice&) = delete;
  virtual ~CaptureDevice() = default;

  virtual std::vector<VideoFormat> formats() const = 0;
  virtual std::size_t format_index() const = 0;
  // index < formats().size(); takes effect at the next start.
  virtual void set_format(std::size_t index) = 0;
  // 0 lifts the cap; takes effect at the next start.
  virtual void limit_frame_rate(int max_fps) = 0;
  // Hand only the centred window of this size of each frame from the next start on (0 x 0: whole
  // frames). A device that cannot crop hands whole frames.
  virtual void crop_frames_to(std::int32_t width, std::int32_t height) {
    (void)width;
    (void)height;
  }
  // Frames dropped or skipped since the last start.
  virtual CaptureCounters counters() const { return {}; }
  // Throws Failure when the device cannot deliver. A running device restarts.
  virtual void start(FrameHandler on_frame) = 0;
  virtual void stop() = 0;
  virtual bool running() const = 0;

  // Told when the device stops by itself (unplugged, no more frames), with the reason in words;
  // never for a stop() the program asked for.
  void set_stop_handler(StopHandler handler) { on_stopped_ = std::move(handler); }

 protected:
  void report_stopped(const std::string& reason) {
    // A copy: the handler may replace or destroy the handler it runs in.
    const StopHandler handler = on_stopped_;
    if (handler) handler(reason);
  }

 private:
  StopHandler on_stopped_;
};

}  // namespace runora
