/*
 * Parses decimal element texts into whole numbers. It trims blanks, accepts an optional sign and
 * integer digits, and accepts an optional fraction that only decides the rounding to the nearest
 * integer, half to even. decimal_text_value does the parsing. The typed wrappers pass its result
 * through checked, which throws Failure when the text is no number or the value is out of range.
 */
#include "recording/decimal_text.h"

#include <limits>

#include "infra/blank_trim.h"
#include "infra/failure.h"

namespace runora {
namespace {

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

template <class Int>
Int checked(std::string_view text, std::string_view what) {
  const auto value = decimal_text_value(text);
  if (!value) {
    throw Failure(failure_number::type_mismatch,
                  "Type mismatch: " + std::string(what) + " = \"" + std::string(text) + "\"");
  }
  // The range check happens on the 64-bit value before narrowing, so a saturated value also counts
  // as overflow.
  if (*value < std::numeric_limits<Int>::min() || *value > std::numeric_limits<Int>::max()) {
    throw Failure(failure_number::overflow, "Overflow: " + std::string(what) + " = \"" + std::string(text) + "\"");
  }
  return static_cast<Int>(*value);
}

}  // namespace

std::optional<std::int64_t> decimal_text_value(std::string_view text) {
  std::string_view s = trim_blanks(text, Blanks::with_line_breaks);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  std::size_t i = 0;
  constexpr std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  std::uint64_t magnitude = 0;
  bool saturated = false;
  std::size_t digits = 0;
  for (; i < s.size() && is_digit(s[i]); ++i, ++digits) {
    const auto d = static_cast<std::uint64_t>(s[i] - '0');
    // This test keeps magnitude * 10 + d within the int64 maximum. Once it is exceeded, later
    // digits are still read so the text is fully checked, but the value stays at the limit.
    if (saturated || magnitude > (limit - d) / 10) {
      saturated = true;
    } else {
      magnitude = magnitude * 10 + d;
    }
  }
  std::size_t fraction_digits = 0;
  bool round_up = false;
  if (i < s.size() && s[i] == '.') {
    ++i;
    const std::size_t first = i;
    for (; i < s.size() && is_digit(s[i]); ++i) ++fraction_digits;
    if (fraction_digits > 0) {
      const char lead = s[first];
      bool rest_nonzero = false;
      for (std::size_t k = first + 1; k < i; ++k) rest_nonzero = rest_nonzero || s[k] != '0';
      // Only the first fraction digit, and whether any later digit is non-zero, affect the result:
      // "2.51" gives 3, "2.5" gives 2 and "3.5" gives 4.
      if (lead > '5' || (lead == '5' && rest_nonzero)) {
        round_up = true;
      } else if (lead == '5') {
        round_up = (magnitude % 2) == 1;  // a half goes to the even neighbour
      }
    }
  }
  // A text with no digits at all (empty, "-", ".") is rejected, as is any character after the
  // number. "5." is accepted as 5.
  if (digits + fraction_digits == 0 || i != s.size()) return std::nullopt;
  if (round_up && !saturated) {
    // Rounding up from the maximum would overflow, so the value saturates instead.
    if (magnitude == limit) {
      saturated = true;
    } else {
      ++magnitude;
    }
  }
  if (saturated) magnitude = limit;
  const auto value = static_cast<std::int64_t>(magnitude);
  // A saturated negative text gives -(2^63 - 1) rather than the int64 minimum, which is still
  // below every narrower range.
  return negative ? -value : value;
}

bool is_decimal_number(std::string_view text) { return decimal_text_value(text).has_value(); }

std::int16_t decimal_to_int16(std::string_view text, std::string_view what) {
  return checked<std::int16_t>(text, what);
}

std::int32_t decimal_to_int32(std::string_view text, std::string_view what) {
  return checked<std::int32_t>(text, what);
}

}  // namespace runora
