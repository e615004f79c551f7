/*
 * A horizontal slider that translates key presses into the review's key codes and reports them
 * before stepping, and that turns a left press in its first few pixels into its own signal instead
 * of a slider press.
 */
#include "main_window/review/review_slider.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace runora {

ReviewSlider::ReviewSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
  setObjectName(QStringLiteral("Slider_play"));
  // It starts with the single position 1, so it cannot move until the maximum is raised.
  setMinimum(1);
  setMaximum(1);
  setFocusPolicy(Qt::StrongFocus);
}

int ReviewSlider::review_key_code(int qt_key, Qt::KeyboardModifiers modifiers) {
  const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
  switch (qt_key) {
    case Qt::Key_Left: return 37;
    case Qt::Key_Right: return 39;
    // Keypad digits arrive with KeypadModifier, so keypad 4 gives 100 while the top-row 4 gives
    // 52.
    case Qt::Key_4: return keypad ? 100 : 52;
    case Qt::Key_6: return keypad ? 102 : 54;
    default: return 0;
  }
}

void ReviewSlider::mousePressEvent(QMouseEvent* event) {
  // For example, a left press at x=5 only emits pressed_at_left; one at x=11 reaches the slider as
  // usual.
  if (event->button() == Qt::LeftButton && event->position().x() < kLeftPressPixels) {
    emit pressed_at_left();
    event->accept();
    return;
  }
  QSlider::mousePressEvent(event);
}

void ReviewSlider::mouseReleaseEvent(QMouseEvent* event) {
  QSlider::mouseReleaseEvent(event);
  emit released();
}

void ReviewSlider::keyPressEvent(QKeyEvent* event) {
  const int code = review_key_code(event->key(), event->modifiers());
  // key_down is emitted for every key, code 0 included, before the Alt check.
  emit key_down(code, event->modifiers());
  // With Alt held the arrows move the displaced line, not the frame.
  if (event->modifiers().testFlag(Qt::AltModifier) && (code == 37 || code == 39)) {
    event->accept();
    return;
  }
  QSlider::keyPressEvent(event);
}

}  // namespace runora
