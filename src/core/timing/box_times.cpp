/*
 * Writes box results into the header document. Set_Time stores a click, Set_Interpolated_Time
 * stores one through Set_Time and then adds a reading mark, and Clear_all_Results zeroes boxes 1
 * to 8. Each catches exceptions, reports them under its name and returns false, leaving whatever
 * was already written. The caller passes the same ClickArming on every click, and goal clicks use
 * up its dead-heat and no-time toggles.
 */
#include "timing/box_times.h"

#include <string>

#include "infra/error_handler.h"
#include "infra/error_locations.h"
#include "infra/failure.h"
#include "infra/trace.h"
#include "timing/time_codes.h"

namespace runora {

std::int32_t no_time_code(NoTimeKind kind) {
  switch (kind) {
    case NoTimeKind::Disqualified:
      return time_code::disqualified;
    case NoTimeKind::DidNotFinish:
      return time_code::did_not_finish;
    case NoTimeKind::NoRank:
    // NoRank and NotChosen break to the no_rank code below, which also covers any value outside
    // the enum.
    case NoTimeKind::NotChosen:
      break;
  }
  return time_code::no_rank;
}

const char* no_time_caption(NoTimeKind kind) {
  switch (kind) {
    case NoTimeKind::NoRank:
      return "No Rnk";
    case NoTimeKind::Disqualified:
      return "DSQ";
    case NoTimeKind::DidNotFinish:
      return "DNF";
    case NoTimeKind::NotChosen:
      break;
  }
  return "No Time";
}

bool Set_Time(Cls_XML_header& header, std::int16_t box, std::int32_t time_mill, bool split, std::int16_t frame,
              std::int32_t click_mill, ClickArming& arming) {
  try {
    Trace_Items("*Set_Time", box, time_mill, split);
    // Only the six starting boxes have buttons; the header's boxes 7 and 8 are never timed.
    if (box < 1 || box > 6) {
      throw Failure(failure_number::out_of_range, "Subscript out of range: box " + std::to_string(box));
    }
    header.Runo_Heat_time(box, split, time_mill);
    // The reading is cleared, so an earlier interpolated mark does not stay on a time read by a
    // click.
    header.Runo_reading(box, split, "");
    if (split) {
      header.Runo_split_frame(box, frame);
      // Split clicks leave the arming untouched, so armed toggles wait for the goal click.
      return true;
    }
    header.Runo_heat_frame(box, frame);
    header.Runo_Heat_Click_Time(box, click_mill);
    header.Runo_dead_heat(box, arming.dead_heat);
    arming.dead_heat = false;
    // The time just written is overwritten with the code of the chosen kind, and the kind stays
    // chosen for later clicks.
    if (arming.no_time) {
      header.Runo_Heat_time(box, false, no_time_code(arming.no_time_kind));
      arming.no_time = false;
    }
    return true;
  } catch (const std::exception& e) {
    report_failure(kForm_Runora, "Set_Time", e);
    return false;
  }
}

bool Set_Interpolated_Time(Cls_XML_header& header, std::int16_t box, std::int32_t time_mill, bool split,
                           std::int16_t frame, std::int32_t click_mill, ClickArming& arming, bool row_times) {
  // no_time is read before the call because Set_Time disarms it, so afterwards it would always be
  // false.
  const bool no_time = !split && arming.no_time;
  if (!Set_Time(header, box, time_mill, split, frame, click_mill, arming)) return false;
  if (no_time) return true;
  try {
    // The mark is written after Set_Time has cleared the reading.
    header.Runo_reading(box, split, row_times ? kRowTimeReading : kInterpolatedReading);
    return true;
  } catch (const std::exception& e) {
    report_failure(kForm_Runora, "Set_Time", e);
    return false;
  }
}

bool Clear_all_Results(Cls_XML_header& header) {
  try {
    Trace_Text("*Clear_all_Results");
    // All eight header boxes are cleared, including 7 and 8, which Set_Time never writes.
    for (std::int16_t box = 1; box <= 8; ++box) {
      header.Runo_heat_frame(box, 0);
      header.Runo_Heat_time(box, false, 0);
      header.Runo_Heat_time(box, true, 0);
      header.Runo_Heat_Click_Time(box, 0);
      header.Runo_dead_heat(box, false);
      header.Runo_reading(box, false, "");
      header.Runo_reading(box, true, "");
    }
    return true;
  } catch (const std::exception& e) {
    report_failure(kForm_Runora, "Clear_all_Results", e);
    return false;
  }
}

}  // namespace runora
