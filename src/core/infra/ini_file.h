#pragma once
// The settings file format: "[section]" header lines, "key=value" lines below them. Section and
// key names match without regard to ASCII letter case; the first matching section, and in it the
// first matching key, is the one read and written. Every other line of the file is kept byte for
// byte when a value is written, and the file is replaced atomically so that a program killed in
// the middle of a write leaves either the old or the new file, never half of one.
#include <cstddef>
#include <string>
#include <string_view>

namespace runora {

// Values are cut to this many bytes when read (never in the middle of a UTF-8 character).
inline constexpr std::size_t kIniValueMaxLength = 511;

// A settings file above this size is not a settings file: reads see it as empty and writes refuse
// it, so a runaway or hostile file cannot make the program allocate without bound.
inline constexpr std::size_t kIniFileMaxBytes = 4 * 1024 * 1024;

// The value of `key` in `section` of the file text, blanks around it removed and cut to
// kIniValueMaxLength; empty text when the section or key is absent.
std::string ini_lookup(std::string_view text, std::string_view section, std::string_view key);

// The file text with `key` in `section` set to `value`: an existing key's line is rewritten in
// place; a missing key is added after the last non-blank line of its section; a missing section
// is appended at the end. Line breaks inside `value` are turned into blanks so that a value can
// never add lines of its own.
std::string ini_with_value(std::string_view text, std::string_view section, std::string_view key,
                           std::string_view value);

// Whether a section and key name can be written without breaking the line structure: not empty,
// no line break, no NUL, no '[' or ']' in a section name, no '=' in a key name, and neither starting
// with a comment mark or '['.
bool ini_names_are_writable(std::string_view section, std::string_view key);

// Reads the file and looks the key up; a file that is missing, unreadable or too large reads as
// empty.
std::string ini_read_value(const std::string& path, std::string_view section, std::string_view key);

// Outcome of a write: 0 or the operating system's error number with its description.
struct IniWriteResult {
  int error_number = 0;
  std::string description;
  bool ok() const { return error_number == 0; }
};

// Sets the key in the file, creating the file when it is missing (its folder must exist).
// Section and key names that would break the line structure ('[', ']', '=', line breaks, empty
// names) are refused with EINVAL.
IniWriteResult ini_write_value(const std::string& path, std::string_view section, std::string_view key,
                               std::string_view value);

}  // namespace runora
