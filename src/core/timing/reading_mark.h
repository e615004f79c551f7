#pragma once
// The small mark beside a time in the results window that tells how it was read when it was not a
// plain click on a frame, and the words of its tool tip.
#include <string>
#include <string_view>

namespace runora {

struct ReadingMark {
  std::string text;  // empty: a plain click, nothing shown
  std::string tip;
};

// From the box's reading in the header ("dog_heat_reading"): "interpolated" gives "interp.",
// "interpolated row time" gives "interp. row"; an unknown reading of a later program shows itself.
ReadingMark reading_mark(std::string_view reading);

}  // namespace runora
