#pragma once
// Which GPIO lines stand for the board: the chip, the line offset of every board input (in input
// order, "-" or -1 for an input that is not wired), the lamp's line and whether the contacts pull
// the lines low when closed. Stored in the settings file, section "board".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace runora {

struct GpioBoardConfig {
  static constexpr int kNotWired = -1;
  static constexpr std::size_t kMaxInputs = 16;

  unsigned chip = 0;
  std::vector<int> input_lines;
  int lamp_line = kNotWired;
  bool active_low = false;
};

// "17,27,-,22": one offset per board input. Nothing for a text with anything else in it, an offset
// above 65535, more than kMaxInputs inputs, or one line used twice.
std::optional<std::vector<int>> parse_gpio_lines(std::string_view text);
std::string gpio_lines_text(const std::vector<int>& lines);

// From the settings file: keys "gpio_chip", "gpio_lines", "gpio_lamp_line", "gpio_active_low".
// Nothing when no input line is set up, or a value is not understood (the reason in `problem`).
std::optional<GpioBoardConfig> read_gpio_board_config(std::string* problem = nullptr);

}  // namespace runora
