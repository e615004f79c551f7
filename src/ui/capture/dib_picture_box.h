#pragma once
// A picture box: a widget that owns one cDIBSection as its drawing surface, always the widget's
// size. Pictures are drawn into the surface (1:1 or scaled), lines are drawn onto its pixels, and
// painting shows the surface as it stands.
#include <QWidget>

#include "capture/dib_section.h"

namespace runora {

class DibPictureBox : public QWidget {
  Q_OBJECT

 public:
  explicit DibPictureBox(QWidget* parent = nullptr);

  // The drawing surface, always the widget's present size: re-created (black) when the widget has
  // changed size since it was last used.
  cDIBSection& surface() {
    fit_surface();
    return m_surface;
  }

  // Draws picture into the surface at (left, top), at its own size when width/height are negative,
  // otherwise scaled to them; then repaints. Returns false when nothing was drawn.
  bool DIB_PaintPicture(const cDIBSection& picture, int left = 0, int top = 0, int width = -1, int height = -1);
  // Draws the source rectangle of picture scaled over the whole surface; then repaints.
  // A call made while another is drawing returns at once.
  bool DIB_DrawDib2(const cDIBSection& picture, int source_top, int source_left, int source_width,
                    int source_height);

 signals:
  // The surface was re-created at a new size; its owner draws the picture again.
  void surface_resized();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Returns true when the surface was re-created.
  bool fit_surface();

  cDIBSection m_surface;
  bool m_drawing = false;
};

}  // namespace runora
