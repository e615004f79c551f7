#include "event/paint_box.h"

#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace runora {

namespace {

struct BoxColours {
  QColor background;
  QColor number;
};

BoxColours colours_of(int box) {
  switch (box) {
    case 1: return {QColor(181, 0, 0), Qt::white};
    case 2: return {QColor(64, 116, 202), Qt::white};
    case 3: return {Qt::white, Qt::black};
    case 4: return {Qt::black, Qt::white};
    case 5: return {QColor(231, 177, 27), Qt::black};
    default: return {Qt::white, QColor(255, 0, 0)};
  }
}

}  // namespace

QImage box_picture(int box, QSize size) {
  QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  if (box < 1 || box > 6) return image;
  const BoxColours c = colours_of(box);
  QPainter painter(&image);
  painter.fillRect(image.rect(), c.background);
  const int h = image.height();
  if (box == 6) {
    // Two black bands: a quarter to a half, and three quarters to the full height.
    painter.fillRect(0, h / 4, image.width(), h / 2 - h / 4, Qt::black);
    painter.fillRect(0, 3 * h / 4, image.width(), h - 3 * h / 4, Qt::black);
  }
  QFont font(QStringLiteral("Arial"));
  font.setBold(true);
  int points = 64;
  for (; points > 1; --points) {
    font.setPixelSize(points);
    // The height of a line of text, as the number is drawn from the top of the picture.
    if (QFontMetrics(font).height() <= 0.9 * h) break;
  }
  font.setPixelSize(std::max(1, points));
  painter.setFont(font);
  painter.setPen(c.number);
  painter.drawText(QRect(2, 0, image.width() - 2, h), Qt::AlignLeft | Qt::AlignTop, QString::number(box));
  return image;
}

void Paint_box(QLabel* picture, int box) {
  if (picture == nullptr) return;
  picture->setPixmap(QPixmap::fromImage(box_picture(box, picture->size())));
}

}  // namespace runora
