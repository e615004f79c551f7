/*
 * Reads leading digits as an unsigned 64-bit number: no sign, with any text after the digits
 * ignored.
 */
#include "infra/text_fields.h"

#include "infra/whole_number.h"

namespace runora {

std::optional<std::uint64_t> leading_number(std::string_view s) {
  return parse_whole_number<std::uint64_t>(s, {.sign = SignRule::digits_only, .text_may_follow = true}).if_ok();
}

}  // namespace runora
