#pragma once
// One opened capture source as a backend provides it: its formats, the chosen format, an optional
// frame-rate cap, and frames handed to a handler on the user-interface thread from start to stop.
#include <cstddef>
#include <functional>
#include <vector>

#include "capture/capture_component.h"

namespace runora {

class CaptureDevice {
 public:
  using FrameHandler = std::function<void(const FrameView& frame)>;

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
  // Throws Failure when the device cannot deliver. A running device restarts.
  virtual void start(FrameHandler on_frame) = 0;
  virtual void stop() = 0;
  virtual bool running() const = 0;
};

}  // namespace runora
