/*
 * Does the part of number reading that needs no integer type: trimming, sign and digits.
 * parse_whole_number then applies the caller's range.
 */
#include "infra/whole_number.h"

#include <charconv>

namespace runora {

SignedMagnitude read_signed_magnitude(std::string_view text, const WholeNumberRule& rule) {
  const std::string_view t = rule.trimmed ? trim_blanks(text, *rule.trimmed) : text;
  const char* first = t.data();
  const char* const last = t.data() + t.size();
  SignedMagnitude m;
  if (first != last && (*first == '+' || *first == '-')) {
    const bool plus = *first == '+';
    // A plus is taken only under plus_or_minus; digits_only refuses either sign.
    if (rule.sign == SignRule::digits_only || (plus && rule.sign != SignRule::plus_or_minus)) return m;
    m.negative = !plus;
    ++first;
  }
  // One sign only: "+-5" and "- 5" are no numbers.
  if (first == last || *first < '0' || *first > '9') return m;
  const auto [end, ec] = std::from_chars(first, last, m.magnitude);
  // When following text is refused, "12a" stays not_a_number.
  if (end != last && !rule.text_may_follow) return m;
  m.fault = ec == std::errc::result_out_of_range ? NumberFault::out_of_range : NumberFault::none;
  return m;
}

}  // namespace runora
