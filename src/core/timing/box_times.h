#pragma once
// Storing a dog's time in the recording header when its box button is clicked, and wiping all
// box times. Both change the header document only; the caller rewrites the file's header block.
#include <cstdint>

#include "recording/xml_header.h"

namespace runora {

// The kind of code "No Time" stores, chosen from its pop-up menu; the caption of the button.
enum class NoTimeKind {
  NotChosen,     // caption "No Time"
  NoRank,        // "No Rnk"  -> 888888
  Disqualified,  // "DSQ"     -> 888887
  DidNotFinish,  // "DNF"     -> 888886
};

// The code a goal click stores for a kind. No Time armed before a kind was chosen stores the
// No Rnk code: the operator asked for "no time", and that is what No Rnk records.
std::int32_t no_time_code(NoTimeKind kind);

// The button caption for a kind ("No Time", "No Rnk", "DSQ", "DNF").
const char* no_time_caption(NoTimeKind kind);

// The toggles of the box buttons at the moment of a click. Set_Time disarms what it uses.
struct ClickArming {
  bool dead_heat = false;  // "Dead heat"
  bool no_time = false;    // "No Time"
  NoTimeKind no_time_kind = NoTimeKind::NotChosen;  // stays chosen for later clicks
};

// Stores time `time_mill` for `box` (1 to 6): the split time and split frame when `split`;
// otherwise the goal time, goal frame, click time `click_mill` and the dead-heat flag, and with
// No Time armed the code of the chosen kind instead of the time. Dead heat and No Time act on goal
// clicks only and are disarmed by them. A failure is reported as "Set_Time of Form Form_Runora";
// what was stored before it stays. Returns true when everything was stored.
// A time read by a click on a frame removes any mark that the box's earlier time was interpolated.
bool Set_Time(Cls_XML_header& header, std::int16_t box, std::int32_t time_mill, bool split, std::int16_t frame,
              std::int32_t click_mill, ClickArming& arming);

// The reading mark of a time interpolated between two pictures ("dog_heat_reading").
inline constexpr const char* kInterpolatedReading = "interpolated";
// ... and of one interpolated between the moments the nose's rows were seen, a rolling-shutter
// camera's readout taken into account (timing/row_time).
inline constexpr const char* kRowTimeReading = "interpolated row time";

// Stores a time interpolated from two marks of the nose as Set_Time stores a click (frame: the
// picture at or past the line), and marks it "interpolated" in the header, or "interpolated row
// time" when the marks' times are those of the nose's rows. With No Time armed the code is stored
// as by a click and nothing is marked. Returns true when everything was stored.
bool Set_Interpolated_Time(Cls_XML_header& header, std::int16_t box, std::int32_t time_mill, bool split,
                           std::int16_t frame, std::int32_t click_mill, ClickArming& arming,
                           bool row_times = false);

// Boxes 1 to 8: goal frame, goal time, split time and click time 0, dead heat False. A failure is
// reported as "Clear_all_Results of Form Form_Runora". Returns true when every box was cleared.
bool Clear_all_Results(Cls_XML_header& header);

}  // namespace runora
