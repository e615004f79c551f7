/*
 * Positions the settimes panel and the control column around a fixed picture box, then sizes the
 * window to hold them. The sizes of both passed boxes are kept; only their left and top change.
 */
#include "main_window/arrange_form_layout.h"

#include <algorithm>

namespace runora {

ArrangedForm Arrange_form_layout(const LayoutBox& picture_out, LayoutBox settimes, LayoutBox controls,
                                 std::int32_t caption_and_border_height) {
  ArrangedForm out;
  settimes.left = picture_out.left;
  settimes.top = picture_out.bottom() + kArrangeGapPx;
  controls.top = picture_out.top;
  if (controls.height >= picture_out.height) {
    controls.left = settimes.right() + kArrangeGapPx;
  } else {
    controls.left = picture_out.right() + kArrangeGapPx;
  }
  // This check runs after the height choice and overrides it. For example, a picture 640 wide over
  // a settimes panel 400 wide puts the controls right of the picture even when the controls are
  // taller.
  if (picture_out.width > settimes.width) controls.left = picture_out.right() + kArrangeGapPx;
  out.settimes = settimes;
  out.controls = controls;
  out.window_width = controls.right() + kArrangeRightMarginPx;
  // The picture's bottom is not checked here, because the settimes panel always sits below it.
  out.window_height = std::max(controls.bottom(), settimes.bottom()) + caption_and_border_height;
  return out;
}

}  // namespace runora
