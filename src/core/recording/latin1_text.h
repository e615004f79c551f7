#pragma once
// Conversion between the program's UTF-8 texts and the single-byte ISO-8859-1 text that recordings
// store: one byte per character, so a header's length in characters is its length in bytes.
#include <string>
#include <string_view>
#include <vector>

namespace runora {

// Every character up to U+00FF becomes its byte; any other character, and every byte that is not
// part of a well-formed UTF-8 sequence, becomes "?".
std::string utf8_to_latin1(std::string_view utf8);

// Every byte is the character of the same number.
std::string latin1_to_utf8(std::string_view latin1);

// The characters of a UTF-8 text that a recording cannot store, each once and in the order they
// first appear, as UTF-8 texts. A byte that is not part of well-formed UTF-8 counts as U+FFFD.
std::vector<std::string> characters_outside_latin1(std::string_view utf8);

// The message with which a name field refuses a text that holds such characters, naming them;
// empty when every character can be stored. Fields whose text goes into a recording (renames,
// competitors) refuse rather than store "?", so what the operator sees is what the file holds.
std::string latin1_refusal_message(std::string_view utf8);

// True when utf8_to_latin1 keeps every character of the text: no character of it is outside
// Latin-1 (characters_outside_latin1 is empty).
bool is_latin1_text(std::string_view utf8);

}  // namespace runora
