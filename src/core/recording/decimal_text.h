#pragma once
// Numbers stored as element texts: the shortest decimal form on the way in, the standard numeric
// parse of the type on the way out (blanks around it, a sign, digits, and a fraction that is
// rounded half to even, as the rest of the program rounds).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace runora {

// The whole number a decimal text stands for; nothing when the text is no number. Values beyond
// the 64-bit range saturate, so the callers' range checks still see them as too large.
std::optional<std::int64_t> decimal_text_value(std::string_view text);

// True when decimal_text_value gives a number.
bool is_decimal_number(std::string_view text);

// Parses for a 16-bit or 32-bit field. A text that is no number throws Failure "Type mismatch"
// (13), one outside the type's range Failure "Overflow" (6); `what` names the field in the message.
std::int16_t decimal_to_int16(std::string_view text, std::string_view what);
std::int32_t decimal_to_int32(std::string_view text, std::string_view what);

}  // namespace runora
