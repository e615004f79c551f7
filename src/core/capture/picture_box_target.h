#pragma once
// What the capture channel draws into when the owner hands it a picture box: the box's drawing
// surface (its scale width and height in pixels are the surface's size), clearing it to the box's
// background, and showing what was drawn. The widget side adapts DibPictureBox to this; tests use a
// bare picture.
#include "capture/dib_section.h"

namespace runora {

class PictureBoxTarget {
 public:
  virtual ~PictureBoxTarget() = default;
  // The drawing surface at the box's present size; may be empty when the box has no area.
  virtual cDIBSection& surface() = 0;
  // Fills the surface with the box's background colour.
  virtual void Cls() = 0;
  // Shows the surface as it stands now.
  virtual void Refresh() = 0;
};

}  // namespace runora
