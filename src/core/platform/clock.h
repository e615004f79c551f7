#pragma once
// The millisecond timer every heat start and frame time stamp is read from, and local time of day.
// Readings are a wrapping signed 32-bit count; differences are taken in unsigned arithmetic so that
// an interval that spans the wrap (after about 24.8 days of uptime) is still right.
#include <cstdint>
#include <functional>

namespace runora {

// Milliseconds of a monotonic clock, wrapping at 2^32.
std::int32_t timeGetTime();

// The monotonic clock behind timeGetTime in the same wrapping form, read for real even while a test
// clock is installed: capture threads stamp frames with it, and the test clock belongs to the
// user-interface thread.
std::int32_t monotonic_mill();

// later - earlier, defined across the wrap as long as the real interval is below 2^31 ms.
constexpr std::int32_t mill_diff(std::int32_t later, std::int32_t earlier) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(later) - static_cast<std::uint32_t>(earlier));
}

// a + delta with the same wrapping rule.
constexpr std::int32_t mill_add(std::int32_t a, std::int32_t delta) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(delta));
}

// Milliseconds since local midnight: h*3600000 + m*60000 + s*1000 + ms of the local time.
std::int32_t local_mill_of_day();

// A replacement for both readings, for tests that step time by hand.
struct TestClock {
  std::int32_t mill = 0;
  std::int32_t local_mill = 0;
};

// Installs a test clock (nullptr restores the real one). The clock must outlive its installation.
void install_test_clock(TestClock* clock);

// While a test clock is installed, waits advance it instead of sleeping.
TestClock* installed_test_clock();

}  // namespace runora
