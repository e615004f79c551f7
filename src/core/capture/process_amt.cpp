/*
 * Formats a capture format as width*height/rate, with the rate rounded to tenths half to even;
 * failures are reported instead of thrown.
 */
#include "capture/process_amt.h"

#include <cmath>
#include <cstdio>

#include "infra/error_handler.h"
#include "infra/failure.h"

namespace runora {

double round_to_even(double value) {
  const double lower = std::floor(value);
  const double fraction = value - lower;
  if (fraction > 0.5) return lower + 1.0;
  if (fraction < 0.5) return lower;
  // Exact halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
  return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

std::string Process_AMT(const std::optional<VideoFormat>& format) {
  if (!format) return "Corrupt data!";
  try {
    if (format->frame_interval_100ns <= 0) {
      throw Failure(failure_number::division_by_zero, "Division by zero");
    }
    const double frame_ms = static_cast<double>(format->frame_interval_100ns) / 10000.0;
    // An interval of 400000 is 40 ms, and 1000 / 40 × 10 = 250 tenths, shown as "25"; 166833 gives
    // 599.4, rounded to 599, shown as "59.9".
    const double tenths = round_to_even(1000.0 / frame_ms * 10.0);
    char rate[32];
    if (std::fmod(tenths, 10.0) == 0.0) {
      std::snprintf(rate, sizeof rate, "%.0f", tenths / 10.0);
    } else {
      std::snprintf(rate, sizeof rate, "%.1f", tenths / 10.0);
    }
    return std::to_string(format->width) + "*" + std::to_string(format->height) + "/" + rate;
  } catch (const std::exception& e) {
    report_failure(Container{"Module", "Module_HDMI_Support"}, "Process_AMT", e);
    return {};
  }
}

}  // namespace runora
