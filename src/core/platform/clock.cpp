/*
 * Time readings for the program: a test clock installed through a file-wide pointer replaces
 * timeGetTime and local_mill_of_day, while monotonic_mill always reads the system clock.
 */
#include "platform/clock.h"

#include <ctime>

namespace runora {
namespace {
TestClock* g_test_clock = nullptr;
}

std::int32_t timeGetTime() {
  if (g_test_clock) return g_test_clock->mill;
  return monotonic_mill();
}

std::int32_t monotonic_mill() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  const auto ms = static_cast<std::uint64_t>(ts.tv_sec) * 1000u + static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
  // Keeping the low 32 bits gives the wrapping count; values above 2^31 − 1 come out negative
  // after the signed cast.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(ms));
}

std::int32_t local_mill_of_day() {
  if (g_test_clock) return g_test_clock->local_mill;
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::tm local{};
  // localtime_r, the re-entrant form, writes into this local struct, so calls from other threads
  // cannot overwrite the result.
  localtime_r(&ts.tv_sec, &local);
  return local.tm_hour * 3600000 + local.tm_min * 60000 + local.tm_sec * 1000 +
         static_cast<std::int32_t>(ts.tv_nsec / 1000000);
}

void install_test_clock(TestClock* clock) { g_test_clock = clock; }
TestClock* installed_test_clock() { return g_test_clock; }

}  // namespace runora
