#include "capture/picture_text.h"

#include <QColor>
#include <QImage>
#include <QPainter>

namespace runora {

void write_text_on_picture(cDIBSection& picture, QPointF baseline, const QString& text, const QFont& font,
                           Bgr colour) {
  if (picture.empty()) return;
  // The picture's rows are stored bottom-up: a painter flipped upside down over the same memory
  // writes the text upright as the picture is shown, without copying the pixels.
  QImage image(picture.DIBSectionBitsPtr(), picture.Width(), picture.Height(), picture.BytesPerScanLine(),
               QImage::Format_BGR888);
  QPainter painter(&image);
  painter.translate(0, picture.Height());
  painter.scale(1, -1);
  painter.setFont(font);
  painter.setPen(QColor(colour.red, colour.green, colour.blue));
  painter.drawText(baseline, text);
}

}  // namespace runora
