#pragma once
// The elapsed time of the frame on screen: what a box click stores as the dog's time.
#include <cstdint>
#include <string_view>

namespace runora {

// The recording's goal compensation ("runo_goal_time_offset") in whole milliseconds: the decimal
// text rounded half to even; a text that is no number counts as 0; values beyond the 32-bit range
// are held at its ends.
std::int32_t goal_compensation_mill(std::string_view text);

// capture_mill − file_start_pc_mill + 2, + 20 when the second field of an interlaced frame is
// shown, − the goal compensation. Timer readings wrap, so the arithmetic wraps with them.
std::int32_t frame_elapsed_mill(std::int32_t capture_mill, std::int32_t file_start_pc_mill, bool second_field,
                                std::int32_t goal_compensation);

// The time a box click stores: the elapsed time, plus 10 ms when "+ 1/100" is armed.
std::int32_t box_click_time(std::int32_t elapsed_mill, bool add_hundredth);

}  // namespace runora
