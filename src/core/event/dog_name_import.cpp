/*
 * Turns the bytes of a dog-name import file into an ImportPlan. The bytes are first decoded to
 * UTF-8: valid UTF-8 is kept as it is, and anything else is read as Latin-1. The text is then
 * walked line by line. A heat line sets the current heat and restarts the box count, and every
 * other line fills the next box. The first fault stops the walk, and the plan keeps the steps
 * found before it, except when the name limit is passed, which clears them.
 */
#include "event/dog_name_import.h"

#include <cstdint>

#include "event/event_document.h"
#include "infra/blank_trim.h"
#include "infra/whole_number.h"
#include "recording/latin1_text.h"

namespace runora {
namespace {

// Lines are split at line feeds; a carriage return left at either end is a blank like any other.
std::string_view trimmed(std::string_view s) { return trim_blanks(s, Blanks::with_line_breaks); }

// Refuses truncated sequences, stray continuation bytes, overlong forms, surrogates and code
// points above U+10FFFF.
bool valid_utf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto lead = static_cast<unsigned char>(s[i]);
    std::size_t length = 0;
    std::uint32_t min = 0;
    if (lead < 0x80U) {
      ++i;
      continue;
    }
    if ((lead & 0xE0U) == 0xC0U) {
      length = 2;
      min = 0x80;
    } else if ((lead & 0xF0U) == 0xE0U) {
      length = 3;
      min = 0x800;
    } else if ((lead & 0xF8U) == 0xF0U) {
      length = 4;
      min = 0x10000;
    } else {
      return false;
    }
    if (i + length > s.size()) return false;
    // A lead byte carries 7 − length payload bits: for a three-byte lead the mask is 0x7F >> 3 =
    // 0x0F, which keeps four bits.
    std::uint32_t code = lead & (0x7FU >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto b = static_cast<unsigned char>(s[i + k]);
      if ((b & 0xC0U) != 0x80U) return false;
      code = (code << 6) | (b & 0x3FU);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

// "Start" at the beginning of the trimmed line, followed by a blank, a digit or nothing; a dog
// called "Startrek" or "Quick Start" is a name.
bool is_heat_line(std::string_view line) {
  // substr on a line shorter than five characters yields the shorter text, so it simply fails to
  // match.
  if (line.substr(0, 5) != "Start") return false;
  if (line.size() == 5) return true;
  const char next = line[5];
  return is_blank(next, Blanks::spaces_and_tabs) || (next >= '0' && next <= '9');
}

// The whole number after "Start"; nothing when the rest is not one.
std::optional<int> heat_number(std::string_view line) {
  const std::string_view digits = trimmed(line.substr(5));
  // Nine digits always fit an int, and a longer run is treated as no number.
  if (digits.size() > 9) return std::nullopt;
  return parse_whole_number<int>(digits, {}).if_ok();
}

}  // namespace

int ImportPlan::names() const {
  int n = 0;
  for (const ImportStep& s : steps) n += s.kind == ImportStep::Kind::Name;
  return n;
}

std::string import_text_to_utf8(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  return valid_utf8(bytes) ? std::string(bytes) : latin1_to_utf8(bytes);
}

ImportPlan plan_dog_name_import(std::string_view bytes) {
  ImportPlan plan;
  // The size is checked before decoding, so an oversized file is never copied or converted.
  if (bytes.size() > kImport_file_max_bytes) {
    plan.fault = ImportFault{ImportFault::Kind::Format, 0,
                             "the file is larger than " + std::to_string(kImport_file_max_bytes >> 20) + " MB"};
    return plan;
  }
  const std::string text = import_text_to_utf8(bytes);
  int heat = 0;
  int box = 0;
  int line_number = 0;
  int names = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    const std::string_view line = trimmed(std::string_view(text).substr(pos, end - pos));
    // After a last line with no line feed, pos passes text.size() and the loop ends. A trailing
    // line feed therefore adds no extra empty line.
    pos = end + 1;
    ++line_number;
    if (is_heat_line(line)) {
      const std::optional<int> n = heat_number(line);
      if (!n) {
        plan.fault = ImportFault{ImportFault::Kind::NotANumber, line_number,
                                 "Type mismatch: the heat number of \"" + std::string(line) + "\" on line " +
                                     std::to_string(line_number) + " is not a number"};
        return plan;
      }
      heat = *n;
      box = 0;
      // A heat number outside 1 to 100 is accepted but adds no step, and every name after it
      // faults until a heat line in range comes.
      if (heat >= 1 && heat <= kEvent_heats) plan.steps.push_back({ImportStep::Kind::Heat, heat, 0, {}});
      continue;
    }
    if (heat < 1 || heat > kEvent_heats) {
      // An empty line names no dog: before the first heat it is only a blank line.
      if (line.empty()) continue;
      plan.fault = ImportFault{ImportFault::Kind::Format, line_number,
                               "line " + std::to_string(line_number) + " names a dog before a heat of 1 to 100"};
      return plan;
    }
    // The box advances before the empty check, so an empty line uses up a box without naming one.
    ++box;
    if (line.empty()) continue;
    // An empty ninth line is skipped without fault, because only a name beyond box 8 faults.
    if (box > kEvent_boxes) {
      plan.fault = ImportFault{ImportFault::Kind::NinthName, line_number,
                               "Subscript out of range: \"" + std::string(line) + "\" on line " +
                                   std::to_string(line_number) + " would be dog " + std::to_string(box) +
                                   " of heat " + std::to_string(heat) + ", which has 8 boxes"};
      return plan;
    }
    // Passing 800 names is only possible when a heat repeats, and then no part of the file is
    // imported.
    if (++names > kImport_max_names) {
      plan.steps.clear();
      plan.fault = ImportFault{ImportFault::Kind::Format, 0,
                               "the file names more than " + std::to_string(kImport_max_names) + " dogs"};
      return plan;
    }
    plan.steps.push_back({ImportStep::Kind::Name, heat, box, std::string(line)});
  }
  return plan;
}

}  // namespace runora
