#pragma once
// g_Stopped_after_error: capture was stopped after a failure in the frame path or in the board's
// input handling; frame events are ignored from then on until the program is restarted.
namespace runora {

extern bool g_Stopped_after_error;

}  // namespace runora
