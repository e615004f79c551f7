#pragma once
// Taking the automatic reading into the result: a box's reading is stored exactly as the operator's
// two-click reading stores a time (the time, the picture at or past the line, the click time and the
// "interpolated" mark), and only into a box the operator has not timed. A time or a no-time code the
// operator stored is never replaced: the automatic reading is a second opinion, not a judge.
#include <cstdint>

#include "autoread/auto_reading.h"
#include "recording/xml_header.h"

namespace runora {

// True when the box's goal holds anything the operator stored: a time or a no-time code.
bool goal_time_stored(const Cls_XML_header& header, std::int16_t box);

enum class AcceptOutcome {
  stored,         // the reading is in the header (the caller writes the header to the file)
  already_timed,  // the operator's time stays; nothing changed
  not_read,       // the box has no reading to accept
  failed,         // storing failed (reported as a click's failure is); what was stored before stays
};

// Stores the box's reading as a two-click reading stores it, with click time `click_mill`.
// `row_times`: the reading's times are those of the noses' rows (AutoReading::row_times).
AcceptOutcome accept_box_reading(Cls_XML_header& header, const BoxReading& reading, std::int32_t click_mill,
                                 bool row_times = false);

}  // namespace runora
