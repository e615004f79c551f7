#pragma once
// Which time a frame of a capture run is stamped with. A stamp the device took on the timer's own
// clock (the driver's monotonic buffer stamp) is the time the camera delivered the frame, whatever
// the user-interface thread was doing meanwhile; it is used when it can be believed. A device whose
// stamps are on another clock, or missing, gets the time the program took the frame from it, for
// the whole run, so one heat never mixes the two. Inside a run on device stamps, a stamp that goes
// backwards, lies in the future or is far older than its arrival loses its frame (counted); a few
// such stamps in a row mean the device's clock is not to be trusted, and the run goes over to
// arrival times.
#include <cstdint>
#include <string>

#include "capture/capture_component.h"

namespace runora {

enum class StampSource : std::uint8_t {
  none,     // no frame yet in this run
  device,   // the device's own stamps
  arrival,  // the time the program took the frame
};

// Milliseconds since local midnight at timer reading `mill`, which lies `now_mill - mill` before
// the present: the local time of a frame whose stamp is older than its handling.
std::int32_t local_mill_of_day_at(std::int32_t mill, std::int32_t now_mill);

class CaptureStampRule {
 public:
  // A device stamp may lie this far after its arrival (both are truncated to whole milliseconds).
  static constexpr std::int32_t kMaxAheadMill = 1;
  // Frames wait in the driver's few buffers for a fraction of a second at most; a stamp older than
  // this when its frame arrives has jumped.
  static constexpr std::int32_t kMaxAgeMill = 1000;
  // Refused stamps in a row after which the run is stamped on arrival.
  static constexpr int kRefusalsBeforeArrival = 3;

  struct Decision {
    bool keep = true;              // false: the frame is skipped, its stamp cannot be believed
    std::int32_t capture_mill = 0; // the frame's time stamp, a timer reading
  };

  // A new capture run: the source is decided again at its first frame; counts start at 0.
  void new_run();
  // The stamp of one frame, handled at timer value now_mill.
  Decision decide(const FrameStamp& stamp, std::int32_t now_mill);

  StampSource source() const { return source_; }
  // Frames of this run skipped for their stamps.
  std::uint64_t refused() const { return refused_; }
  // Why the last stamp was refused, or why the run is stamped on arrival; empty otherwise.
  const std::string& reason() const { return reason_; }
  // One line for the capture performance window: which stamps the run uses, and why.
  std::string source_text() const;

 private:
  // Empty when the device stamp can be believed for a frame that arrived at arrival_mill.
  std::string doubt(std::int32_t device_mill, std::int32_t arrival_mill) const;
  Decision on_arrival(std::int32_t arrival_mill, std::string why);

  StampSource source_ = StampSource::none;
  bool have_previous_ = false;
  std::int32_t previous_device_mill_ = 0;
  bool start_of_exposure_ = false;
  int refused_in_row_ = 0;
  std::uint64_t refused_ = 0;
  std::string reason_;
};

}  // namespace runora
