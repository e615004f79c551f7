#pragma once
// The box delay and the two camera compensations of the result board, and the goal camera's
// readout time, from the settings.
#include <cstdint>
#include <string_view>

namespace runora {

struct Compensations {
  std::int32_t split_compensation = 200;  // g_Split_compensation, ms
  std::int32_t goal_compensation = 200;   // g_Goal_compensation, ms
  std::int32_t box_delay = 0;             // g_Box_delay, ms, added to every shown time
  // How long the goal camera takes from the top row of a picture to the bottom one (ms, one
  // decimal; 0 = every row at once). New recordings carry it; a reading between two pictures then
  // uses the time of the nose's row (timing/row_time).
  double goal_readout_ms = 0.0;
};

// Reads "split_compensation" (default "200"), "goal_compensation" (default "200") and "box_delay"
// (default "0") of section "Settings", in this order, into `into`. A value that is no whole 32-bit
// number is reported as "Load_Compensations of Form Form_Runora"; the values read before it stay
// and the rest keep what they had. Then "goal_readout" (default "0", milliseconds with at most one
// decimal, 0 to 80): a text that is no such readout is reported the same way and the readout
// held before stays. Returns true when all four were read.
bool Load_Compensations(Compensations& into);

// The same rule on texts already read, for callers that have them at hand.
bool compensations_from_texts(std::string_view split_text, std::string_view goal_text, std::string_view box_delay_text,
                              Compensations& into);

}  // namespace runora
