/*
 * Time gates for operator actions: ClickDebounce keeps its last accepted time and compares new
 * times with wrap-safe differences, and two functions test the time since start-up.
 */
#include "main_window/click_debounce.h"

#include "platform/clock.h"

namespace runora {

bool ClickDebounce::accept(std::int32_t now_mill) {
  if (last_mill_) {
    const std::int32_t gap = mill_diff(now_mill, *last_mill_);
    // A refused action leaves last_mill_ unchanged. With strictly_more, a gap equal to the minimum
    // is refused: with a minimum of 1000, a gap of 1000 fails, while 1001 passes.
    if (strictly_more_ ? gap <= min_gap_mill_ : gap < min_gap_mill_) return false;
  }
  last_mill_ = now_mill;
  return true;
}

bool board_input_settled(std::int32_t now_mill, std::int32_t program_start_mill) {
  return mill_diff(now_mill, program_start_mill) > 999;
}

bool capture_end_settled(std::int32_t now_mill, std::int32_t program_start_mill) {
  return mill_diff(now_mill, program_start_mill) >= 3000;
}

}  // namespace runora
