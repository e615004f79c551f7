#pragma once
// The caption a printed frame carries (print_BOX_Time): in a photo series the entry's rank and box
// over the dog's name, on a single frame the dog name chosen for printing. Drawn in Arial 52 from
// 2 % of the picture's width and 80 % of its height; yellow on colour printers, black on
// black-and-white ones, where yellow would vanish.
#include <cstdint>
#include <functional>
#include <string>

namespace runora {

struct BoxTimeCaption {
  std::string rank_line;  // "2     Dog: 5"; empty when a name was given
  std::string name;       // the name line
};

// rank and box as the series gives them; `dog_name` the name for printing (a single frame) or
// empty, in which case the name is `box_dog_name`, the recording's name for that box.
BoxTimeCaption box_time_caption(int rank, int box, const std::string& dog_name, const std::string& box_dog_name);

struct CaptionColour {
  int red = 0;
  int green = 0;
  int blue = 0;
  bool operator==(const CaptionColour&) const = default;
};

CaptionColour box_time_colour(bool black_and_white_printer);

inline constexpr int kBoxTimeFontSize = 52;
inline constexpr double kBoxTimeLeft = 0.02;  // of the picture's inner width
inline constexpr double kBoxTimeTop = 0.8;    // of the picture's inner height

struct TextExtent {
  double width = 0;
  double height = 0;
};

// Max_Font: the largest Arial size from 110 down to 8 in steps of 2 at which the text is narrower
// than the inner width and lower than the inner height; 8 when none fits. `extent` measures the
// text at a size, in the same units as the inner sizes.
int Max_Font(const std::function<TextExtent(int size)>& extent, double inner_width, double inner_height);

}  // namespace runora
