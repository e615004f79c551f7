#pragma once
// Get_Form_Pos / Store_Form_Pos: a window's remembered position, in twips, under `windowpos` in
// the settings section named after the window ("Form_Runo_Results").
#include <cstdint>
#include <string_view>

namespace runora {

struct ScreenTwips {
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// Writes "left,top,width,height". A failure shows "Store_Form_Pos error" and the failing step.
void Store_Form_Pos(std::string_view window_name, std::int32_t left, std::int32_t top, std::int16_t width,
                    std::int16_t height);

// Reads `windowpos` (default "0,0") and updates the caller's preset values: left and top only when
// above 0, width and height when present. Afterwards a left or top below -150 or beyond the
// screen becomes 0. A text that does not parse (one part only, not a number, outside the 16-bit
// range) shows "Get_Form_Pos error " and the failing step, and leaves all four values as preset.
void Get_Form_Pos(std::string_view window_name, std::int16_t& left, std::int16_t& top, std::int16_t& width,
                  std::int16_t& height, ScreenTwips screen);

}  // namespace runora
