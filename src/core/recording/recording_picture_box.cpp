/*
 * Draws into an in-memory picture, recreating it only when the drawn picture's size differs, and
 * counts draws.
 */
#include "recording/recording_picture_box.h"

namespace runora {

void SurfacePictureBox::draw_at_origin(const cDIBSection& picture) {
  if (surface_.Width() != picture.Width() || surface_.Height() != picture.Height())
    surface_.Create(picture.Width(), picture.Height());
  picture.DIB_PaintPicture(surface_, 0, 0);
  ++draws_;
}

}  // namespace runora
