#pragma once
// Cutting the blanks off both ends of a text read from a file, a setting or the system. Which
// characters count as blanks is the caller's choice, named, because a settings line and an element
// text of a recording have different rules.
#include <string_view>

namespace runora {

enum class Blanks {
  // Space and tab: the blanks inside one line of the settings file and of the board's line list,
  // where a carriage return is part of the stored text and must not vanish.
  spaces_and_tabs,
  // Space, tab, carriage return and line feed: texts that may span or end lines, such as element
  // texts of a recording header, lines of an import file and the kernel's "name : value" lines.
  with_line_breaks,
};

// `s` without the blanks of `set` at either end; a view into the same characters.
std::string_view trim_blanks(std::string_view s, Blanks set = Blanks::with_line_breaks);

// True when `c` is a blank of `set`.
bool is_blank(char c, Blanks set);

}  // namespace runora
