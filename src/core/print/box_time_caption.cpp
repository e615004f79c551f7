/*
 * Builds a printed frame's caption text and colour, and picks the largest font size that fits
 * using a measuring function the caller supplies.
 */
#include "print/box_time_caption.h"

namespace runora {

BoxTimeCaption box_time_caption(int rank, int box, const std::string& dog_name, const std::string& box_dog_name) {
  if (!dog_name.empty()) return {{}, dog_name};
  // For example, rank 2 and box 5 give the line "2     Dog: 5", with the recording's name for that
  // box as the name line.
  return {std::to_string(rank) + "     Dog: " + std::to_string(box), box_dog_name};
}

CaptionColour box_time_colour(bool black_and_white_printer) {
  return black_and_white_printer ? CaptionColour{0, 0, 0} : CaptionColour{255, 255, 0};
}

int Max_Font(const std::function<TextExtent(int size)>& extent, double inner_width, double inner_height) {
  // Tries 110, 108, … 8. Both checks are strict, so a text exactly as wide as the room fails at
  // that size.
  for (int size = 110; size >= 8; size -= 2) {
    const TextExtent e = extent(size);
    if (e.width < inner_width && e.height < inner_height) return size;
  }
  return 8;
}

}  // namespace runora
