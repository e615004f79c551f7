#pragma once
// Every container a routine reports its failures from, in one place: the report's location text is
// "<routine> of <kind> <name>", and the race office's support reads these texts in the error log,
// so they are the system's own and keep their spelling.
#include "infra/error_handler.h"

namespace runora {

inline constexpr Container kForm_Runora{"Form", "Form_Runora"};
inline constexpr Container kForm_Runo_Results{"Form", "Form_Runo_Results"};
inline constexpr Container kForm_timer{"Form", "Form_timer"};
inline constexpr Container kForm_HDMI_performance{"Form", "Form_HDMI_performance"};
inline constexpr Container kForm_select_Video{"Form", "Form_select_Video"};
inline constexpr Container kForm_Runora_settings{"Form", "Form_Runora_settings"};
inline constexpr Container kForm_event_registration{"Form", "Form_event_registration"};
inline constexpr Container kForm_Runora_SpeakerCard{"Form", "Form_Runora_SpeakerCard"};
inline constexpr Container kForm_heat_competitors{"Form", "Form_heat_competitors"};
inline constexpr Container kForm_track{"Form", "Form_track"};
// The event file's validity test.
inline constexpr Container kModule_dependant{"Module", "Module_dependant"};
inline constexpr Container kModule_OS_Version{"Module", "Module_OS_Version"};
inline constexpr Container kCls_Capture_HDMI{"Class Module", "cls_Capture_HDMI"};
// The heat frame store reports under the capture class's name.
inline constexpr Container kCls_Capture{"Class Module", "cls_Capture"};
inline constexpr Container kBoardObject{"Class Module", "BoardObject"};
inline constexpr Container kVendorBoard{"Class Module", "VendorBoard"};
inline constexpr Container kResultsOutput{"Class Module", "ResultsOutput"};
inline constexpr Container kEventResultsExport{"Class Module", "EventResultsExport"};

// Two routines report under texts of their own that follow no container:
//   "append_RGB_frame of cls_avi_handler"   (the recording writer's append of one frame)
//   "Draw_running_arm_2 of CLS_CAPTURE"     (the running arm; the capitals are the system's own)
// They go through report_failure_at.

}  // namespace runora
