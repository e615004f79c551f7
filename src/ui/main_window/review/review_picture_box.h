#pragma once
// Picture_out: the frame display. A picture box the recording object draws frames into, scaled
// over the whole display, and that reports the mouse in its own pixels.
#include "capture/dib_picture_box.h"
#include "recording/recording_picture_box.h"

namespace runora {

class ReviewPictureBox final : public DibPictureBox, public RecordingPictureBox {
  Q_OBJECT
 public:
  explicit ReviewPictureBox(QWidget* parent = nullptr);
  // Scales the frame over the whole display; the lines are drawn on top afterwards.
  void draw_at_origin(const cDIBSection& picture) override;
  void clear();

 signals:
  void mouse_down(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
  void mouse_move(Qt::MouseButtons buttons, int x, int y);
  void mouse_up();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace runora
