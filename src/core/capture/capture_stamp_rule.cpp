/*
 * Chooses each frame's time stamp for one capture run and describes that choice. decide() settles
 * the run's source at its first frame: a device without monotonic stamps, or whose first stamp is
 * doubted, is stamped on arrival for the whole run. A device-stamped run keeps each stamp that
 * doubt() accepts and skips frames with refused stamps until too many come in a row. new_run()
 * resets all of this state, and source_text() reports it.
 */
#include "capture/capture_stamp_rule.h"

#include "platform/clock.h"

namespace runora {

std::int32_t local_mill_of_day_at(std::int32_t mill, std::int32_t now_mill) {
  constexpr std::int32_t kDayMill = 86'400'000;
  // Subtracts the frame's age from the present local time. Example: 100 ms after midnight with an
  // age of 300 gives -200, which the next two steps turn into 86,399,800.
  std::int32_t local = local_mill_of_day() - mill_diff(now_mill, mill);
  // A frame taken before midnight and handled after it belongs to the day before.
  local %= kDayMill;
  // The % operator keeps the sign of the dividend, so a negative remainder has to be moved into
  // the day range here.
  if (local < 0) local += kDayMill;
  return local;
}

void CaptureStampRule::new_run() { *this = CaptureStampRule{}; }

std::string CaptureStampRule::doubt(std::int32_t device_mill, std::int32_t arrival_mill) const {
  // The age is positive when the device stamp lies before the arrival. Arrival 5000 with device
  // 5002 gives -2, which is below -kMaxAheadMill and is refused. Equal consecutive device stamps
  // pass, because only a negative step counts as going back.
  const std::int32_t age = mill_diff(arrival_mill, device_mill);
  if (age < -kMaxAheadMill) return "lies " + std::to_string(-age) + " ms after the frame arrived";
  if (age > kMaxAgeMill) return "is " + std::to_string(age) + " ms older than the frame's arrival";
  if (have_previous_ && mill_diff(device_mill, previous_device_mill_) < 0) {
    return "goes back " + std::to_string(-mill_diff(device_mill, previous_device_mill_)) + " ms";
  }
  return {};
}

CaptureStampRule::Decision CaptureStampRule::on_arrival(std::int32_t arrival_mill, std::string why) {
  source_ = StampSource::arrival;
  reason_ = std::move(why);
  return {true, arrival_mill};
}

CaptureStampRule::Decision CaptureStampRule::decide(const FrameStamp& stamp, std::int32_t now_mill) {
  // A stamp without an arrival time is treated as arriving now.
  const std::int32_t arrival = stamp.arrival_mill.value_or(now_mill);
  // Once a run is on arrival times it stays there until new_run().
  if (source_ == StampSource::arrival) return {true, arrival};

  if (stamp.clock != DeviceStampClock::monotonic) {
    if (source_ == StampSource::none) {
      return on_arrival(arrival, stamp.clock == DeviceStampClock::none
                                     ? "the device gives no time stamps"
                                     : "the device's time stamps are not on the timer's clock");
    }
    // A device-stamped run whose frame comes without a usable stamp: refused like a bad stamp.
  }

  std::string problem = stamp.clock == DeviceStampClock::monotonic ? doubt(stamp.device_mill, arrival)
                                                                    : "is not on the timer's clock";
  if (problem.empty()) {
    source_ = StampSource::device;
    have_previous_ = true;
    previous_device_mill_ = stamp.device_mill;
    start_of_exposure_ = stamp.start_of_exposure;
    refused_in_row_ = 0;
    return {true, stamp.device_mill};
  }
  if (source_ == StampSource::none) return on_arrival(arrival, "the device's first time stamp " + problem);

  // Only an accepted stamp resets this row count. Example: three bad stamps in a row skip two
  // frames (refused_ 1, 2), and the third frame is kept on arrival without being counted.
  ++refused_in_row_;
  if (refused_in_row_ >= kRefusalsBeforeArrival) {
    // This frame is kept, stamped on arrival like every later one.
    return on_arrival(arrival, std::to_string(refused_in_row_) + " time stamps in a row refused, the last " + problem);
  }
  ++refused_;
  reason_ = "a time stamp " + problem;
  return {false, 0};
}

std::string CaptureStampRule::source_text() const {
  std::string text;
  switch (source_) {
    case StampSource::none:
      return "Time stamps: no frame yet";
    case StampSource::device:
      text = start_of_exposure_ ? "Time stamps: from the device (start of exposure)"
                                : "Time stamps: from the device (frame complete)";
      break;
    case StampSource::arrival:
      text = "Time stamps: on arrival (" + reason_ + ")";
      break;
  }
  if (refused_ > 0) text += ", " + std::to_string(refused_) + " frames skipped for their stamps";
  return text;
}

}  // namespace runora
