/*
 * Stores an automatic box reading into the header with the same interpolated-time setter a
 * two-click reading uses. It does so only when the box is 1 to 6, has a time and a 16-bit frame,
 * and holds no goal value yet.
 */
#include "autoread/accept_reading.h"

#include <limits>

#include "timing/box_times.h"

namespace runora {

// Any nonzero stored goal value counts as the operator's.
bool goal_time_stored(const Cls_XML_header& header, std::int16_t box) { return header.Runo_Heat_time(box, false) != 0; }

AcceptOutcome accept_box_reading(Cls_XML_header& header, const BoxReading& reading, std::int32_t click_mill,
                                 bool row_times) {
  if (!reading.read() || reading.box < 1 || reading.box > 6) return AcceptOutcome::not_read;
  // The stored frame is a 16-bit position, as a click's is.
  if (reading.position < 1 || reading.position > std::numeric_limits<std::int16_t>::max()) return AcceptOutcome::not_read;
  if (goal_time_stored(header, reading.box)) return AcceptOutcome::already_timed;
  // No click is armed: the setter gets an empty arming.
  ClickArming nothing_armed;
  const bool stored = Set_Interpolated_Time(header, reading.box, reading.stored_ms(), false,
                                            static_cast<std::int16_t>(reading.position), click_mill, nothing_armed,
                                            row_times);
  return stored ? AcceptOutcome::stored : AcceptOutcome::failed;
}

}  // namespace runora
