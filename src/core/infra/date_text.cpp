/*
 * Turns a local time_t into "yyyy-mm-dd hh:nn:ss", and turns the compiler's build date and time
 * texts into "yyyy-mm-dd hh:nn".
 */
#include "infra/date_text.h"

#include <cstring>
#include <string_view>

namespace runora {

std::string default_date_time_text(std::time_t t) {
  std::tm local{};
  // A time that localtime_r cannot convert gives an empty text.
  if (localtime_r(&t, &local) == nullptr) return {};
  char buffer[32];
  const std::size_t n = std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
  return std::string(buffer, n);
}

std::string compile_date_text(const char* date, const char* time) {
  static constexpr std::string_view kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";
  const std::string_view d(date), tm(time);
  if (d.size() != 11 || tm.size() != 8) return {};
  const std::size_t m = kMonths.find(d.substr(0, 3));
  // Only a match at a multiple of 3 is a month name: "Feb" at offset 3 gives month 3/3+1 = 2,
  // written "02".
  if (m == std::string_view::npos || m % 3 != 0) return {};
  // The compiler pads a one-digit day with a blank, so " 7" becomes "07".
  const std::string day = d[4] == ' ' ? "0" + std::string(1, d[5]) : std::string(d.substr(4, 2));
  char month[3] = {static_cast<char>('0' + (m / 3 + 1) / 10), static_cast<char>('0' + (m / 3 + 1) % 10), '\0'};
  return std::string(d.substr(7, 4)) + "-" + month + "-" + day + " " + std::string(tm.substr(0, 5));
}

std::string compile_date_text() { return compile_date_text(__DATE__, __TIME__); }

}  // namespace runora
