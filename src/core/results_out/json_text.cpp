/*
 * Produces JSON text. json_string quotes and escapes one string. JsonWriter appends values to its
 * buffer while tracking nesting depth and whether the current level already holds a value. Every
 * value passes through start_value, which writes the separating comma, the indented newline and
 * the key. Begin and end calls must pair up for the depth to return to zero.
 */
#include "results_out/json_text.h"

namespace runora {
namespace {

// Length of the well-formed UTF-8 sequence at text[i], or 0 when the bytes there are not one.
std::size_t utf8_sequence_length(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t n = 0;
  std::uint32_t low = 0;
  std::uint32_t code = 0;
  // ASCII is one byte; leads C0, C1, F5 to FF and bare continuation bytes 80 to BF fall to the
  // final else and are refused.
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    n = 2, low = 0x80, code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    n = 3, low = 0x800, code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    n = 4, low = 0x10000, code = lead & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is refused instead of read past it.
  if (i + n > text.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not characters.
  if (code < low || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
  return n;
}

}  // namespace

std::string json_string(std::string_view text) {
  std::string out;
  // The two extra bytes are for the quotes; escapes may still grow the buffer.
  out.reserve(text.size() + 2);
  out.push_back('"');
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(static_cast<char>(c));
      ++i;
    } else if (c < 0x20 || c == 0x7F) {
      static constexpr char kHex[] = "0123456789abcdef";
      switch (c) {
        case '\n':
          out += "\\n";
          break;
        case '\r':
          out += "\\r";
          break;
        case '\t':
          out += "\\t";
          break;
        default:
          out += "\\u00";
          out.push_back(kHex[c >> 4]);
          out.push_back(kHex[c & 0x0F]);
      }
      ++i;
    } else {
      const std::size_t n = utf8_sequence_length(text, i);
      if (n == 0) {
        // A byte that starts no valid sequence becomes U+FFFD and only that byte is skipped, so
        // the next bytes are tried afresh.
        out += "\xEF\xBF\xBD";
        ++i;
      } else {
        out.append(text.substr(i, n));
        i += n;
      }
    }
  }
  out.push_back('"');
  return out;
}

void JsonWriter::newline() {
  if (layout_ != JsonLayout::Indented) return;
  out_.push_back('\n');
  // Two spaces per nesting level.
  out_.append(static_cast<std::size_t>(depth_) * 2, ' ');
}

void JsonWriter::start_value(std::string_view key) {
  // At depth 0 there is no enclosing container, so neither comma nor newline is written.
  if (depth_ > 0) {
    if (!first_in_level_) out_.push_back(',');
    newline();
  }
  first_in_level_ = false;
  // An empty key writes no key, which is how array elements and the top-level value are written.
  if (!key.empty()) {
    out_ += json_string(key);
    out_ += layout_ == JsonLayout::Indented ? ": " : ":";
  }
}

void JsonWriter::begin_object(std::string_view key) {
  start_value(key);
  out_.push_back('{');
  ++depth_;
  first_in_level_ = true;
}

void JsonWriter::end_object() {
  --depth_;
  // A container that got no values closes on the same line, giving {} or [].
  if (!first_in_level_) newline();
  out_.push_back('}');
  first_in_level_ = false;
  // Only the outermost object ends indented text with a newline.
  if (depth_ == 0 && layout_ == JsonLayout::Indented) out_.push_back('\n');
}

void JsonWriter::begin_array(std::string_view key) {
  start_value(key);
  out_.push_back('[');
  ++depth_;
  first_in_level_ = true;
}

void JsonWriter::end_array() {
  --depth_;
  if (!first_in_level_) newline();
  out_.push_back(']');
  first_in_level_ = false;
}

void JsonWriter::member(std::string_view key, std::string_view text) {
  start_value(key);
  out_ += json_string(text);
}

void JsonWriter::member(std::string_view key, std::int64_t number) {
  start_value(key);
  out_ += std::to_string(number);
}

void JsonWriter::member(std::string_view key, bool value) {
  start_value(key);
  out_ += value ? "true" : "false";
}

void JsonWriter::member_or_null(std::string_view key, const std::optional<std::int32_t>& number) {
  if (number) member(key, static_cast<std::int64_t>(*number));
  else null_member(key);
}

void JsonWriter::member_or_null(std::string_view key, const std::optional<std::string>& text) {
  if (text) member(key, std::string_view(*text));
  else null_member(key);
}

void JsonWriter::null_member(std::string_view key) {
  start_value(key);
  out_ += "null";
}

}  // namespace runora
