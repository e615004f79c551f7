/*
 * Converts between UTF-8 and Latin-1 for texts stored in a recording. for_each_character decodes
 * UTF-8 one character at a time and reports each code point with its bytes, or kMalformed for a
 * broken sequence. utf8_to_latin1, characters_outside_latin1 and the refusal message are all built
 * on it, so they agree on what counts as a character. Code points up to 0xFF map straight to one
 * Latin-1 byte, and latin1_to_utf8 reverses that mapping without using the decoder.
 */
#include "recording/latin1_text.h"

#include <cstdint>

namespace runora {
namespace {

constexpr bool is_continuation(unsigned char b) { return (b & 0xC0U) == 0x80U; }

// Walks a UTF-8 text character by character: code point (or kMalformed) and its bytes.
constexpr std::uint32_t kMalformed = 0xFFFFFFFFU;

// visit is called once per character, in text order, with a view into utf8 covering that
// character's bytes.
template <class F>
void for_each_character(std::string_view utf8, F&& visit) {
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80U) {
      visit(std::uint32_t{lead}, utf8.substr(i, 1));
      ++i;
      continue;
    }
    std::size_t length = 0;
    std::uint32_t code = 0;
    // The lead byte's high bits give the sequence length and its payload bits. A stray
    // continuation byte, or a lead of 0xF8 or above, leaves length 0 and is reported as malformed
    // on its own.
    if ((lead & 0xE0U) == 0xC0U) {
      length = 2;
      code = lead & 0x1FU;
    } else if ((lead & 0xF0U) == 0xE0U) {
      length = 3;
      code = lead & 0x0FU;
    } else if ((lead & 0xF8U) == 0xF0U) {
      length = 4;
      code = lead & 0x07U;
    }
    std::size_t taken = 1;
    // A sequence cut off by the end of the text is malformed with taken left at 1. Only the lead
    // is consumed, and each byte after it is then read on its own.
    bool well_formed = length != 0 && i + length <= utf8.size();
    if (well_formed) {
      for (std::size_t k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(utf8[i + k]);
        if (!is_continuation(b)) {
          well_formed = false;
          break;
        }
        code = (code << 6) | (b & 0x3FU);
        // taken counts only continuation bytes already accepted, so a non-continuation byte is not
        // swallowed and starts the next character.
        ++taken;
      }
    }
    // Overlong forms of ASCII (0xC0, 0xC1 leads) are not characters of their own.
    if (well_formed && length == 2 && code < 0x80U) well_formed = false;
    if (well_formed) {
      visit(code, utf8.substr(i, length));
      i += length;
    } else {
      // One malformed character for the broken lead and the continuation bytes that followed it.
      visit(kMalformed, utf8.substr(i, taken));
      i += taken;
    }
  }
}

}  // namespace

std::string utf8_to_latin1(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for_each_character(utf8, [&](std::uint32_t code, std::string_view) {
    // For example, "é" (C3 A9) gives code 0xE9 and one output byte. Code points above 0xFF and
    // malformed sequences each become a single '?'.
    out.push_back(code <= 0xFFU ? static_cast<char>(static_cast<unsigned char>(code)) : '?');
  });
  return out;
}

std::vector<std::string> characters_outside_latin1(std::string_view utf8) {
  std::vector<std::string> found;
  for_each_character(utf8, [&](std::uint32_t code, std::string_view bytes) {
    if (code <= 0xFFU) return;
    // Every malformed sequence is shown as the same fixed text, so it appears at most once in the
    // list.
    const std::string character = code == kMalformed ? std::string("\xEF\xBF\xBD") : std::string(bytes);
    // The linear search keeps the order in which characters were first seen and lists each one
    // once.
    for (const std::string& seen : found)
      if (seen == character) return;
    found.push_back(character);
  });
  return found;
}

std::string latin1_refusal_message(std::string_view utf8) {
  const std::vector<std::string> outside = characters_outside_latin1(utf8);
  if (outside.empty()) return {};
  std::string list;
  for (const std::string& character : outside) {
    if (!list.empty()) list += ", ";
    list += "\"" + character + "\"";
  }
  // The wording switches between singular and plural with the count, and the line break is CR LF.
  return std::string(outside.size() == 1 ? "This character cannot be stored in the recording: "
                                         : "These characters cannot be stored in the recording: ") +
         list + ".\r\nA recording holds only the letters of Western European languages (Latin-1); " +
         "please write the name without " + (outside.size() == 1 ? "it." : "them.");
}

std::string latin1_to_utf8(std::string_view latin1) {
  std::string out;
  out.reserve(latin1.size() + latin1.size() / 4);
  for (const char c : latin1) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80U) {
      out.push_back(c);
    } else {
      // Bytes 0x80 to 0xFF become two bytes; for example, 0xE9 becomes C3 A9.
      out.push_back(static_cast<char>(0xC0U | (b >> 6)));
      out.push_back(static_cast<char>(0x80U | (b & 0x3FU)));
    }
  }
  return out;
}

bool is_latin1_text(std::string_view utf8) { return characters_outside_latin1(utf8).empty(); }

}  // namespace runora
