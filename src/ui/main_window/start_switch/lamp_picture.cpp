#include "main_window/start_switch/lamp_picture.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

#include "main_window/lamp_disc.h"

namespace runora {

LampPicture::LampPicture(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Picture_lamps"));
  setMinimumSize(200, 56);
}

void LampPicture::resizeEvent(QResizeEvent*) {
  QImage next(size(), QImage::Format_RGB32);
  next.fill(palette().color(QPalette::Button));
  if (!surface_.isNull()) {
    QPainter p(&next);
    p.drawImage(0, 0, surface_);
  }
  surface_ = next;
}

void LampPicture::clear() {
  if (surface_.size() != size()) surface_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  surface_.fill(palette().color(QPalette::Button));
  last_word_.clear();
  update();
}

void LampPicture::draw_disc(QPoint centre, int radius, std::uint32_t inner, std::uint32_t outer) {
  if (surface_.isNull()) clear();
  QPainter p(&surface_);
  p.setRenderHint(QPainter::Antialiasing, false);
  // Drawn from the rim inwards so that each inner ring lies on top of the one around it.
  const auto rings = lamp_disc_rings(inner, outer, radius);
  for (auto it = rings.rbegin(); it != rings.rend(); ++it) {
    p.setPen(QPen(QColor(it->red, it->green, it->blue), 2));
    p.drawEllipse(centre, it->radius, it->radius);
  }
  update();
}

void LampPicture::draw_word(QRect lamp, const QString& word, QColor colour) {
  if (surface_.isNull()) clear();
  QPainter p(&surface_);
  // "Closed" in Arial 12 is wider than the lamp: the word is made smaller rather than spilling
  // over the lamp's rim onto the panel.
  QFont font(QStringLiteral("Arial"), 12);
  const int room = std::max(1, lamp.width() - 4);
  while (font.pointSize() > 6 && QFontMetrics(font).horizontalAdvance(word) > room)
    font.setPointSize(font.pointSize() - 1);
  p.setFont(font);
  p.setPen(colour);
  const QFontMetrics metrics(font);
  const int left = lamp.x() + (lamp.width() - metrics.horizontalAdvance(word)) / 2;
  const int top = std::min(lamp.y() + lamp.height() / 3, lamp.bottom() - metrics.height());
  p.drawText(QPoint(left, top + metrics.ascent()), word);
  last_word_ = word;
  update();
}

void LampPicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, surface_);
}

}  // namespace runora
