#pragma once
// Picture_LED: the lamp as the operator sees it; holding the mouse on it lights the lamp.
#include <QColor>
#include <QWidget>

namespace runora {

class LedPicture : public QWidget {
  Q_OBJECT
 public:
  explicit LedPicture(QWidget* parent = nullptr);
  void set_lit(bool lit);
  bool lit() const { return lit_; }

 signals:
  void mouse_down();
  void mouse_up();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool lit_ = false;
};

}  // namespace runora
