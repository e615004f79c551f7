#pragma once
// The format text of a capture format: width "*" height "/" frame rate, the rate being
// 1000 / (frame time in ms) rounded to one decimal and shown without decimals when whole, for
// example "1920*1080/25" or "1280*720/59.9".
#include <optional>
#include <string>

#include "capture/capture_component.h"

namespace runora {

// "Corrupt data!" when there is no format. A format whose frame time is not positive is reported
// as "Process_AMT of Module Module_HDMI_Support" and gives an empty text.
std::string Process_AMT(const std::optional<VideoFormat>& format);

// Half-to-even rounding to a whole number, as the rate displays round.
double round_to_even(double value);

}  // namespace runora
