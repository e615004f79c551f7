/*
 * Saves and restores a window's position as "left,top,width,height" in the window's settings
 * section. Both routines advance a step number as they go, and on any std::exception they show
 * that step through the prompter instead of passing the failure on. Get_Form_Pos parses each part
 * as a 16-bit number and keeps left and top on the screen.
 */
#include "infra/form_pos.h"

#include <string>
#include <vector>

#include "infra/failure.h"
#include "infra/settings_store.h"
#include "infra/whole_number.h"
#include "platform/prompter.h"

namespace runora {
namespace {

// Steps of Get_Form_Pos, named in its failure message.
enum Step : int { read_text = 1, split_text = 2, take_left = 3, take_top = 4, take_width = 5, take_height = 6,
                  keep_on_screen = 7 };

// Every comma starts a new part: "10,20" gives two parts, "10," gives "10" and an empty part, and
// an empty text gives one empty part.
std::vector<std::string_view> split_commas(std::string_view s) {
  std::vector<std::string_view> parts;
  while (true) {
    const std::size_t comma = s.find(',');
    parts.push_back(s.substr(0, comma));
    if (comma == std::string_view::npos) return parts;
    s.remove_prefix(comma + 1);
  }
}

// A 16-bit whole number; throws for anything else.
std::int16_t to_int16(std::string_view text) {
  const auto n = parse_whole_number<std::int16_t>(
      text, {.sign = SignRule::plus_or_minus, .trimmed = Blanks::with_line_breaks});
  // A number outside -32768..32767 reports Overflow; any other parse fault reports Type mismatch.
  if (n.fault == NumberFault::out_of_range) throw Failure(failure_number::overflow, "Overflow");
  if (!n.ok()) throw Failure(failure_number::type_mismatch, "Type mismatch");
  return n.value;
}

}  // namespace

void Store_Form_Pos(std::string_view window_name, std::int32_t left, std::int32_t top, std::int16_t width,
                    std::int16_t height) {
  int step = 1;
  try {
    const std::string text = std::to_string(left) + "," + std::to_string(top) + "," + std::to_string(width) + "," +
                             std::to_string(height);
    step = 2;
    write_setting(window_name, "windowpos", text);
  } catch (const std::exception&) {
    prompter().message("Store_Form_Pos error" + std::to_string(step));
  }
}

void Get_Form_Pos(std::string_view window_name, std::int16_t& left, std::int16_t& top, std::int16_t& width,
                  std::int16_t& height, ScreenTwips screen) {
  int step = read_text;
  try {
    const std::string text = read_setting(window_name, "windowpos", "0,0");
    step = split_text;
    const std::vector<std::string_view> parts = split_commas(text);
    if (parts.size() < 2) throw Failure(failure_number::out_of_range, "Subscript out of range");
    // Work on copies: a failure half way must leave the caller's position untouched.
    std::int16_t l = left, t = top, w = width, h = height;
    step = take_left;
    // A stored left or top of 0 or less keeps the caller's preset, while width and height replace
    // the preset whatever their sign.
    if (const std::int16_t v = to_int16(parts[0]); v > 0) l = v;
    step = take_top;
    if (const std::int16_t v = to_int16(parts[1]); v > 0) t = v;
    step = take_width;
    if (parts.size() > 2) w = to_int16(parts[2]);
    step = take_height;
    if (parts.size() > 3) h = to_int16(parts[3]);
    step = keep_on_screen;
    // On a screen 19200 twips wide, a left of 20000 or -200 becomes 0; width and height are not
    // checked against the screen.
    if (l < -150 || l > screen.width) l = 0;
    if (t < -150 || t > screen.height) t = 0;
    left = l;
    top = t;
    width = w;
    height = h;
  } catch (const std::exception&) {
    prompter().message("Get_Form_Pos error " + std::to_string(step));
  }
}

}  // namespace runora
