#pragma once
// The one reader of whole decimal numbers in texts that come from files, settings, devices and the
// command line. Every caller states its rule: which signs it takes, whether blanks around the
// number are cut first, whether text may follow the digits, and the range it accepts. A text that
// breaks the rule is never half read: the caller gets the kind of fault and decides what it means.
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>

#include "infra/blank_trim.h"

namespace runora {

enum class SignRule {
  digits_only,    // "12"; any sign is no number
  minus_allowed,  // "12", "-12"
  plus_or_minus,  // "12", "-12", "+12"
};

enum class NumberFault {
  none,
  not_a_number,  // empty, a stray character, a sign the rule refuses, or a sign without digits
  out_of_range,  // digits that make a number outside the caller's range
};

struct WholeNumberRule {
  SignRule sign = SignRule::minus_allowed;
  // Blanks cut from both ends before reading; without a set a blank is a stray character.
  std::optional<Blanks> trimmed = std::nullopt;
  // True: the number is the leading digits and whatever follows them is ignored ("3200.000" → 3200).
  bool text_may_follow = false;
};

template <class Int>
struct WholeNumber {
  // The number when `fault` is none; the nearer end of the range when it is out_of_range, for the
  // callers that hold a value at its limit; 0 when the text is no number.
  Int value = 0;
  NumberFault fault = NumberFault::not_a_number;

  bool ok() const { return fault == NumberFault::none; }
  std::optional<Int> if_ok() const { return ok() ? std::optional<Int>(value) : std::nullopt; }
};

// The sign and the magnitude of the digits, before any range: the part of the rule that does not
// depend on the caller's integer type.
struct SignedMagnitude {
  NumberFault fault = NumberFault::not_a_number;  // out_of_range: the digits pass 64 bits
  bool negative = false;
  std::uint64_t magnitude = 0;
};
SignedMagnitude read_signed_magnitude(std::string_view text, const WholeNumberRule& rule);

// Reads `text` by `rule` as a number from `min` to `max`.
template <class Int>
WholeNumber<Int> parse_whole_number(std::string_view text, const WholeNumberRule& rule,
                                    Int min = std::numeric_limits<Int>::min(),
                                    Int max = std::numeric_limits<Int>::max()) {
  const SignedMagnitude m = read_signed_magnitude(text, rule);
  if (m.fault == NumberFault::not_a_number) return {};
  const WholeNumber<Int> below{min, NumberFault::out_of_range};
  const WholeNumber<Int> above{max, NumberFault::out_of_range};
  if (m.fault == NumberFault::out_of_range) return m.negative ? below : above;
  if (m.negative && m.magnitude != 0) {
    if constexpr (std::is_unsigned_v<Int>) {
      return below;
    } else {
      if (min >= 0) return below;
      // -(min + 1) + 1 is |min| without overflowing the type.
      const auto limit = static_cast<std::uint64_t>(-(static_cast<std::int64_t>(min) + 1)) + 1U;
      if (m.magnitude > limit) return below;
      const std::int64_t value =
          m.magnitude == limit ? static_cast<std::int64_t>(min) : -static_cast<std::int64_t>(m.magnitude);
      if (value > static_cast<std::int64_t>(max)) return above;
      return {static_cast<Int>(value), NumberFault::none};
    }
  }
  if constexpr (std::is_signed_v<Int>) {
    if (max < 0) return above;
    if (min > 0 && m.magnitude < static_cast<std::uint64_t>(min)) return below;
  } else {
    if (m.magnitude < static_cast<std::uint64_t>(min)) return below;
  }
  if (m.magnitude > static_cast<std::uint64_t>(max)) return above;
  return {static_cast<Int>(m.magnitude), NumberFault::none};
}

}  // namespace runora
