/*
 * Rules for the goal and split lines as numbers: converting a line to and from its stored text,
 * testing which end a pointer is over, moving a dragged end, and building the reset and displaced
 * lines. Every coordinate written back passes through clamp16, which saturates at the 16-bit
 * limits instead of wrapping.
 */
#include "review/goal_line_rules.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "infra/failure.h"
#include "infra/whole_number.h"

namespace runora {

namespace {

std::int16_t clamp16(long v) {
  if (v < std::numeric_limits<std::int16_t>::min()) return std::numeric_limits<std::int16_t>::min();
  if (v > std::numeric_limits<std::int16_t>::max()) return std::numeric_limits<std::int16_t>::max();
  return static_cast<std::int16_t>(v);
}

}  // namespace

std::string goal_line_text(const GoalLine& line) {
  return std::to_string(line.p1.x) + "," + std::to_string(line.p1.y) + "," + std::to_string(line.p2.x) + "," +
         std::to_string(line.p2.y);
}

std::optional<GoalLine> parse_goal_line(std::string_view text) {
  // Short texts give nothing rather than throwing: "1,2,3" (5 characters) is no line, while
  // "10,20,30" (8 characters) throws for having three numbers.
  if (text.size() <= 6) return std::nullopt;
  std::vector<std::int16_t> numbers;
  std::string_view rest = text;
  while (true) {
    const auto comma = rest.find(',');
    // Each field runs up to the next comma or the end of the text; one that is not a 16-bit whole
    // number throws at once.
    const auto value = parse_whole_number<std::int16_t>(rest.substr(0, comma), {.trimmed = Blanks::with_line_breaks});
    if (!value.ok())
      throw Failure(failure_number::type_mismatch, "Goal line \"" + std::string(text) + "\" is not four numbers");
    numbers.push_back(value.value);
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  if (numbers.size() != 4)
    throw Failure(failure_number::type_mismatch, "Goal line \"" + std::string(text) + "\" is not four numbers");
  return GoalLine{{numbers[0], numbers[1]}, {numbers[2], numbers[3]}};
}

int goal_selection_point(const GoalLine& line, int x, int y) {
  auto inside = [&](LinePoint p) { return p.x - 6 < x && x < p.x + 12 && p.y - 6 < y && y < p.y + 12; };
  // The upper end is tested first, so where the two boxes overlap the upper end wins. For an end
  // at (100,50), x from 95 to 111 and y from 45 to 61 hit.
  if (inside(line.p1)) return 1;
  if (inside(line.p2)) return 2;
  return 0;
}

std::optional<LinePoint> dragged_end(LinePoint saved, int press_x, int press_y, int x, int y, int width, int height) {
  // Computed in long so the travel added to a 16-bit end cannot wrap. Saved (100,200), press
  // (300,400), pointer (310,390) gives (110,190).
  const long nx = static_cast<long>(saved.x) - (press_x - x);
  const long ny = static_cast<long>(saved.y) - (press_y - y);
  if (nx > 0 && nx < width && ny > 0 && ny < height) return LinePoint{clamp16(nx), clamp16(ny)};
  return std::nullopt;
}

GoalLine reset_goal_line(int width, int height) {
  // For 640 by 480: x 320, ends at y 48 and 432.
  const auto x = clamp16(std::lround(width / 2.0));
  return GoalLine{{x, clamp16(std::lround(height / 10.0))}, {x, clamp16(std::lround(height * 0.9))}};
}

GoalLine displaced_line(const GoalLine& line, int offset) {
  // Only x moves; the heights of both ends stay as they were.
  return GoalLine{{clamp16(line.p1.x + offset), line.p1.y}, {clamp16(line.p2.x + offset), line.p2.y}};
}

}  // namespace runora
