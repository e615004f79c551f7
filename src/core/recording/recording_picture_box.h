#pragma once
// Where the recording object draws a frame or a field: the review window's picture box in the
// program, a plain picture in tools and tests. The recording code needs no widgets.
#include "capture/dib_section.h"

namespace runora {

class RecordingPictureBox {
 public:
  virtual ~RecordingPictureBox() = default;
  // Draws picture at the box's origin (1:1) and refreshes the box.
  virtual void draw_at_origin(const cDIBSection& picture) = 0;
};

// A picture box without a window: a picture that takes the size of what is drawn into it.
class SurfacePictureBox final : public RecordingPictureBox {
 public:
  void draw_at_origin(const cDIBSection& picture) override;
  const cDIBSection& surface() const { return surface_; }
  int draws() const { return draws_; }

 private:
  cDIBSection surface_;
  int draws_ = 0;
};

}  // namespace runora
