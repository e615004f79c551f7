#pragma once
// The automatic provisional reading of a heat: for each box, the crossing time read from the
// pictures with how sure the reader is, or why it declined. A box the reader cannot decide is "not
// read" with its reason: a wrong time costs an official more than a time left to the operator.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace runora {

struct BoxReading {
  std::int16_t box = 0;           // 1 to 6
  std::optional<double> time_ms;  // the crossing, elapsed milliseconds as a click would store them
  double confidence = 0.0;        // 0 to 1; 0 when not read
  std::int32_t position = 0;      // slider position of the picture at or past the line (the click's frame)
  std::string problem;            // why the box was not read, in the operator's words; empty with a time

  bool read() const { return time_ms.has_value(); }
  // The time as the header stores it: whole milliseconds, halves away from zero.
  std::int32_t stored_ms() const;
};

// A nose seen crossing the line, with the jacket found behind it (box 0 when none could be told).
struct CrossingSeen {
  double time_ms = 0.0;
  std::int32_t position = 0;
  std::int32_t row = 0;       // picture row of the nose
  int box = 0;
  double jacket_share = 0.0;  // how much of the jacket-coloured body spoke for that box
  std::string why;            // why no box, when none
};

struct AutoReading {
  std::array<BoxReading, 6> boxes{};  // box 1 at index 0
  std::vector<CrossingSeen> crossings;  // every crossing seen, in time order
  std::string problem;                // the whole recording could not be read; empty otherwise
  std::int32_t pictures = 0;          // frames or fields looked at
  // The times are those of the moments the noses' rows were seen (a rolling-shutter camera's
  // readout taken into account), as the two-click reading marks "interpolated row time".
  bool row_times = false;

  // Boxes read, earliest crossing first (equal times in box order).
  std::vector<std::int16_t> order() const;
  std::int32_t boxes_read() const;
};

// An empty reading with every box declined for `reason`.
AutoReading declined_reading(const std::string& reason);

// "0.93" style confidence as a whole percentage, "87 %".
std::string confidence_text(double confidence);

}  // namespace runora
