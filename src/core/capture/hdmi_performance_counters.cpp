#include "capture/hdmi_performance_counters.h"

#include "platform/clock.h"

namespace runora {

std::int32_t HdmiPerformanceCounters::calculated(std::int32_t now_mill) const {
  // Unsigned difference keeps a reset just before the timer wraps right.
  const std::int32_t elapsed = mill_diff(now_mill, start_mill_);
  if (elapsed <= 0) return 0;
  std::int32_t q = elapsed / kExpectedSpacing_mill;
  const std::int32_t r = elapsed % kExpectedSpacing_mill;
  if (2 * r > kExpectedSpacing_mill || (2 * r == kExpectedSpacing_mill && q % 2 == 1)) ++q;
  return q;
}

}  // namespace runora
