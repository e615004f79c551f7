/*
 * DibPictureBox keeps its cDIBSection matched to the widget's size by calling fit_surface before
 * every use. Drawing calls write into the surface and then request a repaint. paintEvent wraps the
 * surface's pixels in a QImage and paints it flipped vertically. When a resize re-creates the
 * surface, surface_resized tells the owner to redraw.
 */
#include "capture/dib_picture_box.h"

#include <QImage>
#include <QPainter>
#include <QResizeEvent>
#include <QTransform>

namespace runora {

DibPictureBox::DibPictureBox(QWidget* parent) : QWidget(parent) {
  // The surface covers the whole widget, so Qt need not clear the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  fit_surface();
}

// A surface already at the widget's size returns false. So does an empty surface while the widget
// has zero width or height. Otherwise the surface is re-created, or cleared when the size is zero
// or Create fails, and true is returned. For example, shrinking the widget to 0×10 clears the
// surface and returns true.
bool DibPictureBox::fit_surface() {
  const int w = width();
  const int h = height();
  if (!m_surface.empty() && m_surface.Width() == w && m_surface.Height() == h) return false;
  if (m_surface.empty() && (w < 1 || h < 1)) return false;
  if (w < 1 || h < 1 || !m_surface.Create(w, h)) m_surface.ClearUp();
  return true;
}

bool DibPictureBox::DIB_PaintPicture(const cDIBSection& picture, int left, int top, int width, int height) {
  fit_surface();
  const bool drew = picture.DIB_PaintPicture(m_surface, left, top, width, height);
  update();
  return drew;
}

bool DibPictureBox::DIB_DrawDib2(const cDIBSection& picture, int source_top, int source_left, int source_width,
                                 int source_height) {
  // m_drawing makes a nested call during drawing return false instead of redrawing the same
  // surface.
  if (m_drawing) return false;
  m_drawing = true;
  fit_surface();
  const bool drew = picture.DIB_DrawDib2(m_surface, source_top, source_left, source_width, source_height);
  m_drawing = false;
  update();
  return drew;
}

void DibPictureBox::paintEvent(QPaintEvent*) {
  fit_surface();
  QPainter painter(this);
  if (m_surface.empty()) {
    painter.fillRect(rect(), Qt::black);
    return;
  }
  // The image only wraps the surface's memory; the rows are bottom-up, so paint it mirrored.
  const QImage image(m_surface.DIBSectionBitsPtr(), m_surface.Width(), m_surface.Height(),
                     m_surface.BytesPerScanLine(), QImage::Format_BGR888);
  // Maps y to Height−y; for example, with a height of 160, image row 0 lands at the bottom edge.
  painter.setTransform(QTransform(1.0, 0.0, 0.0, -1.0, 0.0, static_cast<qreal>(m_surface.Height())));
  painter.drawImage(0, 0, image);
}

void DibPictureBox::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (fit_surface()) emit surface_resized();
}

}  // namespace runora
