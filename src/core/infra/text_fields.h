#pragma once
// Small helpers for the "name : value" and "NAME=value" texts the kernel and the system publish.
#include <cstdint>
#include <optional>
#include <string_view>

#include "infra/blank_trim.h"

namespace runora {

// Calls `f(name, value)` for each line of `text` split at the first `separator`, both trimmed.
template <class F>
void for_each_field(std::string_view text, char separator, F&& f) {
  while (!text.empty()) {
    const std::size_t nl = text.find('\n');
    const std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    const std::size_t sep = line.find(separator);
    if (sep == std::string_view::npos) continue;
    f(trim_blanks(line.substr(0, sep)), trim_blanks(line.substr(sep + 1)));
  }
}

// The leading decimal digits of `s` as a number (an optional fraction is ignored); nothing when
// `s` does not start with a digit or the number does not fit.
std::optional<std::uint64_t> leading_number(std::string_view s);

}  // namespace runora
