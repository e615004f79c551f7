/*
 * Applies running_fps_label's decision to a QLabel: palette colour, visibility and text, then an
 * immediate repaint. When there is no decision, the label is left untouched.
 */
#include "capture/running_fps_display.h"

#include <QLabel>
#include <QPalette>

#include "capture/hdmi_performance_texts.h"

namespace runora {

void show_running_fps(QLabel& label, double fps, double expected_fps) {
  const std::optional<RunningFpsLabel> shown = running_fps_label(fps, expected_fps);
  if (!shown) return;
  QPalette palette = label.palette();
  palette.setColor(QPalette::WindowText, shown->red ? QColor(Qt::red) : QColor(Qt::blue));
  label.setPalette(palette);
  label.setVisible(true);
  label.setText(QString::fromStdString(shown->text));
  label.repaint();
}

}  // namespace runora
