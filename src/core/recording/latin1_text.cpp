#include "recording/latin1_text.h"

#include <cstdint>

namespace runora {
namespace {

constexpr bool is_continuation(unsigned char b) { return (b & 0xC0U) == 0x80U; }

}  // namespace

std::string utf8_to_latin1(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80U) {
      out.push_back(static_cast<char>(lead));
      ++i;
      continue;
    }
    // Length of the sequence announced by the lead byte; 0 for a byte that cannot start one.
    std::size_t length = 0;
    std::uint32_t code = 0;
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
    bool well_formed = length != 0 && i + length <= utf8.size();
    if (well_formed) {
      for (std::size_t k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(utf8[i + k]);
        if (!is_continuation(b)) {
          well_formed = false;
          break;
        }
        code = (code << 6) | (b & 0x3FU);
        ++taken;
      }
    }
    // Overlong forms of ASCII (0xC0, 0xC1 leads) are not characters of their own.
    if (well_formed && length == 2 && code < 0x80U) well_formed = false;
    if (well_formed) {
      out.push_back(code <= 0xFFU ? static_cast<char>(static_cast<unsigned char>(code)) : '?');
      i += length;
    } else {
      // One "?" for the broken lead and the continuation bytes that followed it.
      out.push_back('?');
      i += taken;
    }
  }
  return out;
}

std::string latin1_to_utf8(std::string_view latin1) {
  std::string out;
  out.reserve(latin1.size() + latin1.size() / 4);
  for (const char c : latin1) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80U) {
      out.push_back(c);
    } else {
      out.push_back(static_cast<char>(0xC0U | (b >> 6)));
      out.push_back(static_cast<char>(0x80U | (b & 0x3FU)));
    }
  }
  return out;
}

bool is_latin1_text(std::string_view utf8) {
  // A "?" produced by the conversion can only come from a character it could not keep.
  const std::string latin1 = utf8_to_latin1(utf8);
  std::size_t question_marks_in = 0;
  for (const char c : utf8) question_marks_in += c == '?';
  std::size_t question_marks_out = 0;
  for (const char c : latin1) question_marks_out += c == '?';
  return question_marks_in == question_marks_out;
}

}  // namespace runora
