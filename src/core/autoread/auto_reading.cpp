/*
 * Derives from a reading its stored whole-millisecond time, the read boxes in crossing order, the
 * count read, an all-declined reading and a percentage text.
 */
#include "autoread/auto_reading.h"

#include <algorithm>
#include <cmath>

namespace runora {

std::int32_t BoxReading::stored_ms() const {
  // An unread box stores 0; 1234.5 ms becomes 1235.
  return time_ms ? static_cast<std::int32_t>(std::lround(*time_ms)) : 0;
}

std::vector<std::int16_t> AutoReading::order() const {
  std::vector<std::int16_t> read;
  for (const BoxReading& b : boxes)
    if (b.read()) read.push_back(b.box);
  // Stable sort keeps box order for equal times; indexing by box minus one relies on boxes[i].box
  // being i+1.
  std::stable_sort(read.begin(), read.end(), [&](std::int16_t a, std::int16_t b) {
    return *boxes[static_cast<std::size_t>(a - 1)].time_ms < *boxes[static_cast<std::size_t>(b - 1)].time_ms;
  });
  return read;
}

std::int32_t AutoReading::boxes_read() const {
  return static_cast<std::int32_t>(std::count_if(boxes.begin(), boxes.end(), [](const BoxReading& b) { return b.read(); }));
}

AutoReading declined_reading(const std::string& reason) {
  AutoReading reading;
  reading.problem = reason;
  for (std::size_t i = 0; i < reading.boxes.size(); ++i) {
    reading.boxes[i].box = static_cast<std::int16_t>(i + 1);
    reading.boxes[i].problem = reason;
  }
  return reading;
}

std::string confidence_text(double confidence) {
  // Clamped first: 1.2 gives "100 %", 0.934 gives "93 %".
  const long percent = std::lround(std::clamp(confidence, 0.0, 1.0) * 100.0);
  return std::to_string(percent) + " %";
}

}  // namespace runora
