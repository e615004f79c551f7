#pragma once
// Where the main window's three blocks go: the frame display, the box-button panel under it and
// the control column beside them; and the window size that holds them.
#include <cstdint>

namespace runora {

struct LayoutBox {
  std::int32_t left = 0, top = 0, width = 0, height = 0;
  std::int32_t right() const { return left + width; }
  std::int32_t bottom() const { return top + height; }
};

struct ArrangedForm {
  LayoutBox settimes;  // Frame_settimes
  LayoutBox controls;  // Frame_controls
  std::int32_t window_width = 0;
  std::int32_t window_height = 0;  // client height plus the caption and border height
};

// Gaps of 20 twips between blocks and 120 twips at the right edge, at 15 twips per pixel.
inline constexpr std::int32_t kArrangeGapPx = 1;
inline constexpr std::int32_t kArrangeRightMarginPx = 8;

// The box-button panel sits just below the frame display. The control column goes beside the
// panel when it is at least as tall as the frame display, else beside the frame display; and
// beside the frame display whenever that is wider than the panel. Sizes of the panel and the
// column are taken from `settimes` and `controls`; their positions are computed.
ArrangedForm Arrange_form_layout(const LayoutBox& picture_out, LayoutBox settimes, LayoutBox controls,
                                 std::int32_t caption_and_border_height);

}  // namespace runora
