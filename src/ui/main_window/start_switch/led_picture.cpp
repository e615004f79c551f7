/*
 * A fixed 36-pixel round lamp, drawn yellow when lit and grey otherwise. It only reports presses
 * and releases as signals, and its owner decides the lit state through set_lit.
 */
#include "main_window/start_switch/led_picture.h"

#include <QPainter>

namespace runora {

LedPicture::LedPicture(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Picture_LED"));
  setFixedSize(36, 36);
  setToolTip(QStringLiteral("Hold the mouse here to light the lamp"));
}

void LedPicture::set_lit(bool lit) {
  lit_ = lit;
  update();
}

void LedPicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 2));
  p.setBrush(lit_ ? QColor(255, 255, 0) : QColor(100, 100, 100));
  const QPointF centre(width() / 2.0, height() / 2.0);
  // The radius is a third of the width, 12 pixels at 36, which leaves room for the 2-pixel pen.
  const double r = width() / 3.0;
  p.drawEllipse(centre, r, r);
}

void LedPicture::mousePressEvent(QMouseEvent*) { emit mouse_down(); }
void LedPicture::mouseReleaseEvent(QMouseEvent*) { emit mouse_up(); }

}  // namespace runora
