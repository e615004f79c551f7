/*
 * A frame display that scales each frame over its whole surface and passes raw mouse presses,
 * moves and releases on as signals, with positions in its own pixels.
 */
#include "main_window/review/review_picture_box.h"

#include <QMouseEvent>

namespace runora {

ReviewPictureBox::ReviewPictureBox(QWidget* parent) : DibPictureBox(parent) {
  setObjectName(QStringLiteral("Picture_out"));
  // With mouse tracking on, moves are reported even when no button is held.
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);
}

void ReviewPictureBox::draw_at_origin(const cDIBSection& picture) {
  const cDIBSection& s = surface();
  // With no surface yet there is nothing to scale to, so the frame is skipped.
  if (s.empty()) return;
  DIB_PaintPicture(picture, 0, 0, s.Width(), s.Height());
}

void ReviewPictureBox::clear() {
  cDIBSection& s = surface();
  if (!s.empty()) s.Fill_with_RGB(0);
  update();
}

void ReviewPictureBox::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  emit mouse_down(event->button(), event->modifiers(), p.x(), p.y());
}

void ReviewPictureBox::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  emit mouse_move(event->buttons(), p.x(), p.y());
}

void ReviewPictureBox::mouseReleaseEvent(QMouseEvent*) { emit mouse_up(); }

}  // namespace runora
