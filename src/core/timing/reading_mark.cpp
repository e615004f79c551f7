/*
 * Maps a header's reading word to the short mark and tool tip shown beside a time.
 */
#include "timing/reading_mark.h"

#include "timing/box_times.h"

namespace runora {

ReadingMark reading_mark(std::string_view reading) {
  if (reading.empty()) return {};
  if (reading == kInterpolatedReading) {
    return {"interp.", "Read between two pictures from where the nose was on each"};
  }
  if (reading == kRowTimeReading) {
    return {"interp. row",
            "Read between two pictures at the moments the nose's row was seen: the camera reads its rows "
            "one after the other, so lower rows are seen later than the picture's time"};
  }
  // An unknown word is shown as it stands, with a tip quoting it.
  return {std::string(reading), "Read as \"" + std::string(reading) + "\""};
}

}  // namespace runora
