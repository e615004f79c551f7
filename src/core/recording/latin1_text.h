#pragma once
// Conversion between the program's UTF-8 texts and the single-byte ISO-8859-1 text that recordings
// store: one byte per character, so a header's length in characters is its length in bytes.
#include <string>
#include <string_view>

namespace runora {

// Every character up to U+00FF becomes its byte; any other character, and every byte that is not
// part of a well-formed UTF-8 sequence, becomes "?".
std::string utf8_to_latin1(std::string_view utf8);

// Every byte is the character of the same number.
std::string latin1_to_utf8(std::string_view latin1);

// True when utf8_to_latin1 keeps every character of the text: it is well-formed UTF-8 and has no
// character beyond U+00FF. A name for which this is false would be stored with "?" in it.
bool is_latin1_text(std::string_view utf8);

}  // namespace runora
