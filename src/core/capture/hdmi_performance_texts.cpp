/*
 * Builds the texts of the capture displays from measured rates, loss counters, frame intervals and
 * program globals. Each function only formats its arguments and keeps no state, so call order does
 * not matter. Rates are first rounded to whole hundredths or tenths, so binary noise in a rate
 * never reaches the text.
 */
#include "capture/hdmi_performance_texts.h"

#include <cmath>
#include <cstdio>

#include "infra/failure.h"
#include "infra/whole_number.h"

namespace runora {
namespace {

// One decimal, halves to even, a whole number without its ".0".
std::string one_decimal(double value) {
  // Works on a whole count of tenths: 12.34 gives 123, printed as "12.3"; 30.0 gives 300, printed
  // as "30".
  const auto tenths = static_cast<long long>(std::nearbyint(value * 10.0));
  std::string text = std::to_string(tenths / 10);
  if (tenths % 10 != 0) text += "." + std::to_string(std::llabs(tenths % 10));
  return text;
}

std::optional<long long> positive_whole_number(const std::string& text) {
  return parse_whole_number<long long>(text, {}, 1).if_ok();
}

}  // namespace

std::string rate_text(double fps) {
  if (!std::isfinite(fps)) return "0";
  // Example: 29.97 gives 2997 hundredths and "29.97"; 25.5 gives 2550, printed "25.50" and trimmed
  // to "25.5"; 25.004 gives 2500 and "25".
  const auto hundredths = static_cast<long long>(std::nearbyint(fps * 100.0));
  if (hundredths % 100 == 0) return std::to_string(hundredths / 100);
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(hundredths) / 100.0);
  std::string text(buffer);
  if (text.back() == '0') text.pop_back();
  return text;
}

std::optional<RunningFpsLabel> running_fps_label(double fps, double expected_fps) {
  if (!(fps > 0.0)) return std::nullopt;
  // An expected rate that is zero, negative or NaN falls back to 25.
  if (!(expected_fps > 0.0)) expected_fps = 25.0;
  // 27 f/s for a 25 f/s camera, in whole frames as the label shows them.
  const double highest = std::floor(expected_fps * 1.08 + 1e-9);
  // Red only when strictly above: 27.0 at an expected 25 stays blue, 27.01 turns red.
  return RunningFpsLabel{rate_text(fps) + " f/s", fps > highest};
}

std::string capture_losses_text(const CaptureCounters& counters) {
  std::string text = "Dropped (window too slow): " + std::to_string(counters.dropped) +
                     "   Skipped (broken frames): " + std::to_string(counters.skipped);
  if (counters.skipped > 0 && !counters.last_skip_reason.empty()) text += ", last: " + counters.last_skip_reason;
  return text;
}

std::string hdmi_dimensions_text(const std::string& sample_dimensions, std::int32_t hdmi_10_mill) {
  if (hdmi_10_mill <= 0) throw Failure(failure_number::division_by_zero, "Division by zero");
  // The spacing is in tenths of a millisecond: 400 is 40 ms, and 1000 / 40 = 25 fps; 333 gives
  // 30.03, cut to 30.
  const auto fps = static_cast<long long>(std::floor(1000.0 / (static_cast<double>(hdmi_10_mill) / 10.0)));
  return sample_dimensions + ", " + std::to_string(fps) + " fps";
}

std::optional<std::string> min_max_fps_text(const std::string& max_interval, const std::string& min_interval) {
  const std::optional<long long> longest = positive_whole_number(max_interval);
  const std::optional<long long> shortest = positive_whole_number(min_interval);
  // Either interval text that yields no number leaves the whole result empty.
  if (!longest || !shortest) return std::nullopt;
  // Intervals are in 100-ns units, so 1e7 / 400000 = 25 and 1e7 / 333333 = 30.00003, shown as
  // "30".
  return "min max fps: " + one_decimal(1.0e7 / static_cast<double>(*longest)) + "/" +
         one_decimal(1.0e7 / static_cast<double>(*shortest));
}

std::string hdmi_performance_caption(const ProgramGlobals& g, const std::string& local_time_text) {
  return "HDMI performance " + g.program_title + " " + g.version_text + " " + local_time_text;
}

std::string windows_version_text(const ProgramGlobals& g) {
  return g.windows_version + "\r\nCPU = " + g.cpu_bitness + " OS = " + g.os_bitness;
}

std::string pc_info_text(const ProgramGlobals& g) {
  return g.computer_name + " " + g.cpu_description + "  " + g.memory_text;
}

}  // namespace runora
