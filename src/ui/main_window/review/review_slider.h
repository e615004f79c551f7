#pragma once
// Slider_play: the frame slider. A press at its far left returns to the first position; key
// presses are reported with the key codes the review keys are known by (37 Left, 39 Right,
// 100 keypad 4, 102 keypad 6) before the slider steps as usual.
#include <QSlider>

namespace runora {

class ReviewSlider final : public QSlider {
  Q_OBJECT
 public:
  // 170 twips at 15 twips per pixel.
  static constexpr int kLeftPressPixels = 11;

  explicit ReviewSlider(QWidget* parent = nullptr);

  // Key code of a Qt key event in the review's numbering; 0 for keys it does not know.
  static int review_key_code(int qt_key, Qt::KeyboardModifiers modifiers);

 signals:
  void pressed_at_left();
  void released();
  void key_down(int key_code, Qt::KeyboardModifiers modifiers);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace runora
