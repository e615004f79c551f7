#include "timing/display_mill_time.h"

#include <cstdio>

namespace runora {
namespace {

constexpr std::int64_t kDay_mill = 86'400'000;

// Hundredths of a millisecond remainder (0..999), halves to the even neighbour: 5 -> 0, 15 -> 2.
constexpr std::int64_t hundredths_of(std::int64_t f) {
  const std::int64_t q = f / 10;
  const std::int64_t r = f % 10;
  if (r > 5 || (r == 5 && q % 2 == 1)) return q + 1;
  return q;
}

}  // namespace

std::string Display_Mill_Time(std::int32_t mill, bool compact) {
  // 64-bit so that the magnitude of the most negative value is representable.
  const bool negative = mill < 0;
  std::int64_t v = mill;
  if (negative) v = -v;
  v %= kDay_mill;

  std::int64_t h = v / 3'600'000;
  v %= 3'600'000;
  std::int64_t m = v / 60'000;
  v %= 60'000;
  std::int64_t s = v / 1000;
  std::int64_t c = hundredths_of(v % 1000);
  // 995..999 ms round to a whole second: carry instead of showing "100" hundredths.
  if (c == 100) {
    c = 0;
    if (++s == 60) {
      s = 0;
      if (++m == 60) {
        m = 0;
        ++h;
      }
    }
  }

  char buffer[48];
  int n = 0;
  if (h > 0) {
    n = std::snprintf(buffer, sizeof buffer, "%lld:%02lld:%02lld,%02lld", static_cast<long long>(h),
                      static_cast<long long>(m), static_cast<long long>(s), static_cast<long long>(c));
  } else {
    n = std::snprintf(buffer, sizeof buffer, "%02lld:%02lld,%02lld", static_cast<long long>(m),
                      static_cast<long long>(s), static_cast<long long>(c));
  }
  std::string text(buffer, n > 0 ? static_cast<std::size_t>(n) : 0U);

  if (!compact) return (negative ? "-" : " ") + text;
  std::size_t drop = 0;
  while (text.size() - drop > 4 && (text[drop] == '0' || text[drop] == ':')) ++drop;
  text.erase(0, drop);
  return negative ? "-" + text : text;
}

}  // namespace runora
