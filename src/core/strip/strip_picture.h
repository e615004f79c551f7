#pragma once
// The finish strip as it is shown and exported: every column widened to a few pixels so a dog is
// wide enough to see, over a time scale in seconds and hundredths ("29,80") with a tick at each
// step. A pure layout: the window and runora-xw3 draw the same picture.
#include <cstdint>
#include <string>
#include <vector>

#include "capture/dib_section.h"
#include "strip/finish_strip.h"

namespace runora {

inline constexpr std::int32_t kStripScaleHeight = 36;  // pixels of the time scale under the strip
inline constexpr std::int32_t kMinColumnWidth = 1;
inline constexpr std::int32_t kMaxColumnWidth = 64;

struct StripTick {
  double x = 0.0;      // pixels from the strip's left edge
  std::int32_t time_ms = 0;
  bool labelled = false;
  std::string label;   // compact elapsed time, e.g. "29,80"; empty for a minor tick
};

// Ticks for columns of the given times drawn column_width pixels wide: labelled ticks at whole
// multiples of a step from 10 ms to 60 s chosen so labels are at least min_label_px apart, minor
// ticks between them. A time between two columns lies between their centres in proportion.
std::vector<StripTick> strip_time_ticks(const std::vector<std::int32_t>& time_ms, std::int32_t column_width,
                                        std::int32_t min_label_px = 90);

// The strip, each column column_width pixels wide (1..64), with the time scale under it. Throws
// Failure 5 for another width or a picture wider than a picture may be.
cDIBSection strip_picture(const FinishStrip& strip, std::int32_t column_width);

// The column under pixel x of a strip picture; nothing to the left or right of the strip.
std::int32_t strip_column_at(const FinishStrip& strip, std::int32_t column_width, std::int32_t x);

}  // namespace runora
