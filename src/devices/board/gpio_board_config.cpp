/*
 * Reads the GPIO board's settings and parses its comma-separated list of input lines. Each number
 * is range-checked, and the list is checked for repeated lines and length. Every refusal is turned
 * into a readable problem text for the caller.
 */
#include "board/gpio_board_config.h"

#include <algorithm>

#include "infra/settings_store.h"
#include "infra/whole_number.h"

namespace runora {
namespace {

// Line offsets above this are refused both in the input list and for the lamp.
constexpr int kMaxOffset = 65535;

// The line list is one value of the settings file: blanks inside it are spaces and tabs.
std::string_view trimmed(std::string_view text) { return trim_blanks(text, Blanks::spaces_and_tabs); }

std::optional<int> whole(std::string_view text, int min, int max) {
  return parse_whole_number<int>(text, {.trimmed = Blanks::spaces_and_tabs}, min, max).if_ok();
}

}  // namespace

std::optional<std::vector<int>> parse_gpio_lines(std::string_view text) {
  std::vector<int> lines;
  // An empty or blank text is an empty list, not a failure; read_gpio_board_config() then refuses
  // it because no line is set up.
  if (trimmed(text).empty()) return lines;
  for (;;) {
    const std::size_t comma = text.find(',');
    // substr with npos takes the rest of the text, so the last part is handled like the others:
    // "17,27,-,22" gives 17, 27, -1, 22.
    const std::string_view part = trimmed(text.substr(0, comma));
    if (part == "-") {
      lines.push_back(GpioBoardConfig::kNotWired);
    } else {
      // -1 is accepted as a number, so "-1" and "-" both mean not wired.
      const std::optional<int> offset = whole(part, -1, kMaxOffset);
      if (!offset) return std::nullopt;
      // Unwired entries may repeat; a real offset may appear only once.
      if (*offset != GpioBoardConfig::kNotWired && std::count(lines.begin(), lines.end(), *offset) > 0) {
        return std::nullopt;
      }
      lines.push_back(*offset);
    }
    // Checked after every entry, so a seventeenth entry ends the parse at once.
    if (lines.size() > GpioBoardConfig::kMaxInputs) return std::nullopt;
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return lines;
}

std::string gpio_lines_text(const std::vector<int>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += ',';
    // Unwired entries are written as "-", so a list written here parses back to the same list.
    text += lines[i] == GpioBoardConfig::kNotWired ? std::string("-") : std::to_string(lines[i]);
  }
  return text;
}

std::optional<GpioBoardConfig> read_gpio_board_config(std::string* problem) {
  // Every refusal goes through fail, which fills in problem only when the caller passed one.
  auto fail = [problem](std::string text) -> std::optional<GpioBoardConfig> {
    if (problem) *problem = std::move(text);
    return std::nullopt;
  };
  GpioBoardConfig config;
  const std::string chip = read_setting("board", "gpio_chip", "0");
  // Chip numbers 0 to 255 are accepted; with no setting, chip 0 is used.
  const std::optional<int> chip_number = whole(chip, 0, 255);
  if (!chip_number) return fail("GPIO chip \"" + chip + "\" is not a chip number");
  config.chip = static_cast<unsigned>(*chip_number);

  const std::string lines = read_setting("board", "gpio_lines", "");
  // "N/A" is refused like a list with no wired line.
  if (lines == "N/A") return fail("No GPIO lines are set up for the board inputs");
  const std::optional<std::vector<int>> inputs = parse_gpio_lines(lines);
  if (!inputs) return fail("GPIO lines \"" + lines + "\" are not a list of line numbers");
  // An empty list, or one of only unwired entries, is refused: all_of is true for both, and the
  // board would have no input.
  if (std::all_of(inputs->begin(), inputs->end(), [](int l) { return l == GpioBoardConfig::kNotWired; })) {
    return fail("No GPIO lines are set up for the board inputs");
  }
  config.input_lines = *inputs;

  const std::string lamp = read_setting("board", "gpio_lamp_line", "-1");
  // The default "-1" and the text "-" both mean no lamp.
  const std::optional<int> lamp_line = lamp == "-" ? std::optional<int>(GpioBoardConfig::kNotWired) : whole(lamp, -1, kMaxOffset);
  if (!lamp_line) return fail("GPIO lamp line \"" + lamp + "\" is not a line number");
  // The lamp may not share a line with an input, as it is requested as an output.
  if (*lamp_line != GpioBoardConfig::kNotWired &&
      std::count(config.input_lines.begin(), config.input_lines.end(), *lamp_line) > 0) {
    return fail("GPIO line " + lamp + " cannot be both an input and the lamp");
  }
  config.lamp_line = *lamp_line;
  // Only the exact text "1" turns on active low; anything else leaves the lines active high.
  config.active_low = read_setting("board", "gpio_active_low", "0") == "1";
  return config;
}

}  // namespace runora
