/*
 * Reads the split and goal compensations and the box delay as whole milliseconds, either from the
 * "Settings" section or from texts the caller already has, and then, for the settings path only,
 * the goal camera's readout time. Both public functions send the three whole-number texts through
 * apply_texts, which reports the first failure under "Load_Compensations".
 */
#include "timing/compensations.h"

#include <string>

#include "infra/error_handler.h"
#include "infra/error_locations.h"
#include "infra/settings_store.h"
#include "infra/failure.h"
#include "recording/decimal_text.h"
#include "timing/row_time.h"

namespace runora {
namespace {

bool apply_texts(std::string_view split_text, std::string_view goal_text, std::string_view box_delay_text,
                 Compensations& into) {
  // Each field is assigned as soon as its text converts. If decimal_to_int32 throws on goal_text,
  // split_compensation is already updated and box_delay keeps its old value.
  try {
    into.split_compensation = decimal_to_int32(split_text, "split_compensation");
    into.goal_compensation = decimal_to_int32(goal_text, "goal_compensation");
    into.box_delay = decimal_to_int32(box_delay_text, "box_delay");
    return true;
  } catch (const std::exception& e) {
    report_failure(kForm_Runora, "Load_Compensations", e);
    return false;
  }
}

}  // namespace

bool compensations_from_texts(std::string_view split_text, std::string_view goal_text, std::string_view box_delay_text,
                              Compensations& into) {
  return apply_texts(split_text, goal_text, box_delay_text, into);
}

bool Load_Compensations(Compensations& into) {
  try {
    const std::string split_text = read_setting("Settings", "split_compensation", "200");
    const std::string goal_text = read_setting("Settings", "goal_compensation", "200");
    const std::string box_delay_text = read_setting("Settings", "box_delay", "0");
    // apply_texts has already reported the failure, so returning here avoids a second report, and
    // the readout is not read.
    if (!apply_texts(split_text, goal_text, box_delay_text, into)) return false;
    const std::string readout_text = read_setting("Settings", "goal_readout", "0");
    const std::optional<double> readout = readout_from_text(readout_text);
    if (!readout) {
      throw Failure(failure_number::type_mismatch,
                    "The goal camera's readout time \"" + readout_text + "\" is no number of milliseconds from 0 to 80");
    }
    into.goal_readout_ms = *readout;
    return true;
  } catch (const std::exception& e) {
    report_failure(kForm_Runora, "Load_Compensations", e);
    return false;
  }
}

}  // namespace runora
