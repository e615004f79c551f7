/*
 * Makes the printable copy of the frame picture and draws the box-time caption into that copy.
 * upright_copy turns the bottom-up frame buffer into a standalone RGB image, and print_BOX_Time
 * paints one or two text lines on it, with the name sized by Max_Font to fit the picture.
 */
#include "print/print_box_time.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "capture/dib_section.h"
#include "print/box_time_caption.h"

namespace runora {
namespace {

// Screen points to pixels of the frame picture, which is drawn at screen resolution.
int screen_pixels(int points) { return static_cast<int>(std::lround(points * 96.0 / 72.0)); }

QFont arial(int points) {
  QFont font(QStringLiteral("Arial"));
  font.setStyleHint(QFont::SansSerif);
  // 52 points become lround(52 × 96 / 72) = 69 pixels; the floor of 1 keeps a tiny size from
  // giving a zero pixel size.
  font.setPixelSize(std::max(1, screen_pixels(points)));
  return font;
}

}  // namespace

QImage upright_copy(const cDIBSection& picture) {
  if (picture.empty()) return {};
  // The view wraps the frame's bits without copying, three bytes per pixel; mirrored returns a new
  // image, so the result no longer points into the frame buffer.
  const QImage view(picture.DIBSectionBitsPtr(), picture.Width(), picture.Height(), picture.BytesPerScanLine(),
                    QImage::Format_BGR888);
  return view.mirrored(false, true).convertToFormat(QImage::Format_RGB32);
}

void print_BOX_Time(QImage& picture, int rank, int box, const std::string& dog_name, const std::string& box_dog_name,
                    bool black_and_white) {
  if (picture.isNull()) return;
  const BoxTimeCaption caption = box_time_caption(rank, box, dog_name, box_dog_name);
  const CaptionColour c = box_time_colour(black_and_white);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setPen(QColor(c.red, c.green, c.blue));
  const double x = kBoxTimeLeft * picture.width();
  const QFont rank_font = arial(kBoxTimeFontSize);
  const QString name = QString::fromStdString(caption.name);
  const int fitting = Max_Font(
      [&](int size) {
        const QFontMetricsF metrics(arial(size));
        return TextExtent{metrics.horizontalAdvance(name), metrics.height()};
      },
      picture.width(), picture.height());
  // Max_Font can only shrink the name: a fitting size at or above the rank size keeps the rank
  // line's font.
  const QFont name_font = fitting < kBoxTimeFontSize ? arial(fitting) : rank_font;
  const QFontMetricsF rank_metrics(rank_font);
  const QFontMetricsF name_metrics(name_font);
  const double rank_height = caption.rank_line.empty() ? 0.0 : rank_metrics.lineSpacing();
  // From 80 % of the height; raised where the two lines would run off the picture's foot, so the
  // name is never cut in half.
  double y = kBoxTimeTop * picture.height();
  // Example: a 480-pixel-high picture starts at 384; with a rank line and a name 80 pixels high
  // each, the foot limit is 480 − 160 = 320, so y becomes 320. The max with 0 pins an over-tall
  // caption to the top.
  y = std::max(0.0, std::min(y, picture.height() - rank_height - name_metrics.height()));
  if (!caption.rank_line.empty()) {
    painter.setFont(rank_font);
    painter.drawText(QPointF(x, y + rank_metrics.ascent()), QString::fromStdString(caption.rank_line));
    y += rank_height;
  }
  painter.setFont(name_font);
  painter.drawText(QPointF(x, y + name_metrics.ascent()), name);
}

}  // namespace runora
