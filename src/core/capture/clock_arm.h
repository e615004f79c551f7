#pragma once
// The timer window's clock arm: it turns once per second with the hundredths of the local time,
// so that a camera filming the window records the PC time at which each frame was exposed.
#include <cstdint>
#include <string_view>

#include "capture/bgr.h"
#include "capture/dib_section.h"

namespace runora {

// A line from the end of the arm to the centre of the box, and the pen it is drawn with.
struct ArmLine {
  std::int32_t end_x = 0;
  std::int32_t end_y = 0;
  std::int32_t centre_x = 0;
  std::int32_t centre_y = 0;
  std::int16_t pen_width = 1;
};

// Angle in radians for the hundredths of the second: 0 points up, turning clockwise (y grows
// downwards), a full turn at 99.
double clock_arm_angle(std::int32_t hundredths);

// The arm at that angle in a box of the given size: from the centre to the half width sideways and
// the half height up and down; pen width = width ÷ 8 rounded (halves to even), 1 to 4.
ArmLine arm_line(double angle, std::int32_t box_width, std::int32_t box_height);

// The number after the comma of a time text such as " 14:05:09,37"; 0 when there is none.
std::int32_t hundredths_of_time_text(std::string_view time_text);

// Draw_Running_Arm: clears the picture to the background and draws the clock arm for the
// hundredths in the colour.
void Draw_Running_Arm(cDIBSection& picture, std::int32_t hundredths, Bgr colour, Bgr background);

}  // namespace runora
