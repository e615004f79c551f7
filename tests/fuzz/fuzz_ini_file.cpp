// The settings file's reader and writer on any text. Writing one key must make it read back as a
// fresh file would give it, must leave every other key reading as before, and writing the same
// value again must change nothing.
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "infra/ini_file.h"

namespace {

std::string lower_trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string one_line(std::string value) {
  for (char& c : value)
    if (c == '\r' || c == '\n' || c == '\0') c = ' ';
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace runora;
  fuzz::InputReader input(data, size);
  const std::string section = input.text(24);
  const std::string key = input.text(24);
  const std::string value = input.text(700);
  const std::string other_section = input.text(24);
  const std::string other_key = input.text(24);
  const std::string text(input.rest());

  const std::string other_before = ini_lookup(text, other_section, other_key);
  (void)ini_lookup(text, section, key);
  if (!ini_names_are_writable(section, key)) return 0;

  const std::string written = ini_with_value(text, section, key, value);
  const std::string fresh = "[" + section + "]\n" + key + "=" + one_line(value) + "\n";
  if (ini_lookup(written, section, key) != ini_lookup(fresh, section, key)) std::abort();
  const bool same_key =
      lower_trimmed(section) == lower_trimmed(other_section) && lower_trimmed(key) == lower_trimmed(other_key);
  if (!same_key && ini_lookup(written, other_section, other_key) != other_before) std::abort();
  if (ini_with_value(written, section, key, value) != written) std::abort();
  return 0;
}
