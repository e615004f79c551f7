/*
 * Computes and draws the timer window's clock arm. hundredths_of_time_text takes the hundredths
 * from a time text, clock_arm_angle turns them into an angle, and arm_line places the arm and its
 * pen in a box. Draw_Running_Arm clears the picture and draws the arm from its end to the centre.
 */
#include "capture/clock_arm.h"

#include <algorithm>
#include <cmath>

#include "capture/wu_lines.h"

namespace runora {

double clock_arm_angle(std::int32_t hundredths) {
  // The constants as the arm has always used them, so filmed clocks read the same.
  return static_cast<double>(hundredths) / 99.0 * 2.0 * 3.14159 - 1.570795;
}

ArmLine arm_line(double angle, std::int32_t box_width, std::int32_t box_height) {
  ArmLine line;
  line.centre_x = box_width / 2;
  line.centre_y = box_height / 2;
  line.end_x = static_cast<std::int32_t>(
      std::lround(line.centre_x + static_cast<double>(line.centre_x) * std::cos(angle)));
  line.end_y = static_cast<std::int32_t>(
      std::lround(line.centre_y + static_cast<double>(line.centre_y) * std::sin(angle)));
  // nearbyint uses the default rounding to even. A width of 20 gives 2.5, which rounds to 2; a
  // width of 100 gives 12.5, which rounds to 12 and is then clamped to 4.
  const auto pen = static_cast<std::int32_t>(std::nearbyint(static_cast<double>(box_width) / 8.0));
  // A pen of width 0 still draws one pixel.
  line.pen_width = static_cast<std::int16_t>(std::clamp(pen, 1, 4));
  return line;
}

std::int32_t hundredths_of_time_text(std::string_view time_text) {
  const std::size_t comma = time_text.rfind(',');
  if (comma == std::string_view::npos) return 0;
  std::int32_t value = 0;
  // At most three digits are read after the last comma, stopping at the first non-digit: "
  // 14:05:09,37" gives 37.
  for (std::size_t i = comma + 1; i < time_text.size() && i < comma + 4; ++i) {
    const char c = time_text[i];
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
  }
  return value;
}

void Draw_Running_Arm(cDIBSection& picture, std::int32_t hundredths, Bgr colour, Bgr background) {
  if (picture.empty()) return;
  // The colour is packed as 0x00BBGGRR, with red in the lowest byte.
  picture.Fill_with_RGB(static_cast<std::uint32_t>(background.red) | (static_cast<std::uint32_t>(background.green) << 8) |
                        (static_cast<std::uint32_t>(background.blue) << 16));
  const ArmLine line = arm_line(clock_arm_angle(hundredths), picture.Width(), picture.Height());
  const auto point = [](std::int32_t x, std::int32_t y) {
    // The coordinates are clamped to the int16 range of LinePoint.
    return LinePoint{static_cast<std::int16_t>(std::clamp(x, -32768, 32767)),
                     static_cast<std::int16_t>(std::clamp(y, -32768, 32767))};
  };
  WuLines::draw_line(picture, point(line.end_x, line.end_y), point(line.centre_x, line.centre_y), colour,
                     line.pen_width);
}

}  // namespace runora
