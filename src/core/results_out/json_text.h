#pragma once
// Building JSON text by hand: string escaping that always yields valid UTF-8 JSON, and a small
// writer for objects and arrays in a compact (one line) or an indented layout.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace runora {

// `text` as a JSON string with its quotes. Control characters, quotes and backslashes are
// escaped; bytes that are not well-formed UTF-8 become U+FFFD, so the result always parses.
std::string json_string(std::string_view text);

enum class JsonLayout { Compact, Indented };

// Appends members and elements in order; the caller opens and closes every object and array.
// Indented output puts each member on its own line, two blanks per level.
class JsonWriter {
 public:
  explicit JsonWriter(JsonLayout layout) : layout_(layout) {}

  void begin_object(std::string_view key = {});
  void end_object();
  void begin_array(std::string_view key);
  void end_array();
  void member(std::string_view key, std::string_view text);
  void member(std::string_view key, const char* text) { member(key, std::string_view(text)); }
  void member(std::string_view key, std::int64_t number);
  void member(std::string_view key, std::int32_t number) { member(key, static_cast<std::int64_t>(number)); }
  void member(std::string_view key, bool value);
  void member(std::string_view key, const std::string& text) { member(key, std::string_view(text)); }
  // A value that may be missing: null when it is.
  void member_or_null(std::string_view key, const std::optional<std::int32_t>& number);
  void member_or_null(std::string_view key, const std::optional<std::string>& text);
  void null_member(std::string_view key);

  // The text written so far (a newline is added after the outermost object in indented layout).
  const std::string& text() const { return out_; }

 private:
  void start_value(std::string_view key);
  void newline();

  JsonLayout layout_;
  std::string out_;
  int depth_ = 0;
  bool first_in_level_ = true;
};

}  // namespace runora
