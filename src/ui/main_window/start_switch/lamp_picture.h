#pragma once
// Picture_lamps: the three lamps of the control box (remote, goal, split) drawn as shaded discs
// with a word on the remote lamp.
#include <QImage>
#include <QWidget>

#include <cstdint>

namespace runora {

class LampPicture : public QWidget {
  Q_OBJECT
 public:
  explicit LampPicture(QWidget* parent = nullptr);

  void clear();
  // Rings from the centre out, inner colour to outer colour (colours 0x00BBGGRR).
  void draw_disc(QPoint centre, int radius, std::uint32_t inner, std::uint32_t outer);
  // The word inside the lamp's box: centred across it, its top a third of the way down, in Arial
  // 12 or smaller until it fits between the lamp's sides.
  void draw_word(QRect lamp, const QString& word, QColor colour);
  // The colour drawn at a point, for checks.
  QColor colour_at(QPoint p) const { return surface_.pixelColor(p); }
  const QString& last_word() const { return last_word_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QImage surface_;
  QString last_word_;
};

}  // namespace runora
