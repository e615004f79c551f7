#pragma once
// The debounce of a start, stop or capture button (and of hooked keys): an action counts only when
// enough time has passed since the last one that counted.
#include <cstdint>
#include <optional>

namespace runora {

class ClickDebounce {
 public:
  // `min_gap_mill`: the least time between two accepted actions; `strictly_more`: the gap must be
  // exceeded rather than reached (the start buttons want more than 999 ms).
  constexpr ClickDebounce(std::int32_t min_gap_mill, bool strictly_more)
      : min_gap_mill_(min_gap_mill), strictly_more_(strictly_more) {}

  // True when an action at `now_mill` counts; it then becomes the last accepted one. The first
  // action always counts.
  bool accept(std::int32_t now_mill);

 private:
  std::int32_t min_gap_mill_;
  bool strictly_more_;
  std::optional<std::int32_t> last_mill_;
};

// Board inputs settle while the program starts: a change counts only when more than 999 ms have
// passed since start-up.
bool board_input_settled(std::int32_t now_mill, std::int32_t program_start_mill);

// The end of a heat window is ignored during the first 3 s after start-up.
bool capture_end_settled(std::int32_t now_mill, std::int32_t program_start_mill);

}  // namespace runora
