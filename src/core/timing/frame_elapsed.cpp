/*
 * Turns timer readings of a recording into the elapsed time a box click stores, using the wrapping
 * mill_add and mill_diff helpers. It also reads the recording's goal compensation text as whole
 * milliseconds.
 */
#include "timing/frame_elapsed.h"

#include <algorithm>
#include <limits>

#include "platform/clock.h"
#include "recording/decimal_text.h"

namespace runora {

std::int32_t goal_compensation_mill(std::string_view text) {
  const auto value = decimal_text_value(text);
  if (!value) return 0;
  // The value is clamped as a 64-bit number before the cast, so a text of 3000000000 gives
  // 2147483647 instead of wrapping to a negative value.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(*value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

std::int32_t frame_elapsed_mill(std::int32_t capture_mill, std::int32_t file_start_pc_mill, bool second_field,
                                std::int32_t goal_compensation) {
  std::int32_t e = mill_add(mill_diff(capture_mill, file_start_pc_mill), 2);
  // The second field of an interlaced frame was exposed 20 ms after the first.
  if (second_field) e = mill_add(e, 20);
  return mill_diff(e, goal_compensation);
}

std::int32_t box_click_time(std::int32_t elapsed_mill, bool add_hundredth) {
  return add_hundredth ? mill_add(elapsed_mill, 10) : elapsed_mill;
}

}  // namespace runora
