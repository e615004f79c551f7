/*
 * Trims the front, then the back, by moving the view's bounds; no characters are copied, and an
 * all-blank text becomes empty.
 */
#include "infra/blank_trim.h"

namespace runora {

bool is_blank(char c, Blanks set) {
  if (c == ' ' || c == '\t') return true;
  return set == Blanks::with_line_breaks && (c == '\r' || c == '\n');
}

std::string_view trim_blanks(std::string_view s, Blanks set) {
  while (!s.empty() && is_blank(s.front(), set)) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back(), set)) s.remove_suffix(1);
  return s;
}

}  // namespace runora
