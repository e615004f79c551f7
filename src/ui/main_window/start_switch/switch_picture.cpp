/*
 * Draws the arming switch as a coloured panel with a caption, a lever frame and a round centre
 * frame. Nothing is painted until Draw_Start_Switch has run once; after that, each call moves the
 * lever and repaints.
 */
#include "main_window/start_switch/switch_picture.h"

#include <QFrame>
#include <QPainter>

#include <cmath>

namespace runora {

SwitchPicture::SwitchPicture(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Picture_armed_switch"));
  setFixedSize(90, 80);
  lever_ = new QFrame(this);
  lever_->setObjectName(QStringLiteral("Shape_lever"));
  lever_->setStyleSheet(QStringLiteral("background: rgb(60,60,60);"));
  lever_->setGeometry(60, 10, 8, 40);
  centre_ = new QFrame(this);
  centre_->setObjectName(QStringLiteral("Shape_switchcenter"));
  centre_->setStyleSheet(QStringLiteral("background: black; border-radius: 6px;"));
}

void SwitchPicture::Draw_Start_Switch(bool armed) {
  armed_ = armed;
  drawn_ = true;
  // The lever pivots at the height divided by 1.6, rounded. At the fixed height of 80 that is 50,
  // so an armed lever 40 high spans 10 to 50, and an unarmed one starts at 50.
  const int middle = static_cast<int>(std::nearbyint(height() / 1.6));
  lever_->move(lever_->x(), armed ? middle - lever_->height() : middle);
  centre_->setGeometry(lever_->x() - 2, middle - 6, 12, 12);
  update();
}

void SwitchPicture::paintEvent(QPaintEvent*) {
  if (!drawn_) return;
  QPainter p(this);
  p.fillRect(rect(), armed_ ? QColor(0, 255, 0) : QColor(255, 192, 192));
  p.setFont(QFont(QStringLiteral("Arial"), armed_ ? 12 : 8));
  p.setPen(Qt::black);
  p.drawText(QPoint(2, 2 + p.fontMetrics().ascent()), armed_ ? QStringLiteral("Armed") : QStringLiteral("Not Armed"));
}

}  // namespace runora
