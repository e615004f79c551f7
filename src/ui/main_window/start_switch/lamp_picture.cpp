#include "main_window/start_switch/lamp_picture.h"

#include <QPainter>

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

void LampPicture::draw_word(QPoint at, const QString& word, QColor colour) {
  if (surface_.isNull()) clear();
  QPainter p(&surface_);
  p.setFont(QFont(QStringLiteral("Arial"), 12));
  p.setPen(colour);
  p.drawText(at + QPoint(0, p.fontMetrics().ascent()), word);
  last_word_ = word;
  update();
}

void LampPicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, surface_);
}

}  // namespace runora
