/*
 * A tool window that stays above its owner and shows a word-wrapped caption over a bar from 0 to
 * 100. begin titles the window, zeroes the bar and shows it. Each setter repaints at once, so a
 * change appears even while the caller's own loop keeps the event loop from running. resizeEvent
 * lays out both children again from the window's size.
 */
#include "main_window/heat/frm_progress.h"

#include <QLabel>
#include <QProgressBar>

#include "print/print_texts.h"

namespace runora {

Frm_progress::Frm_progress(QWidget* owner) : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("Frm_progress"));
  caption_ = new QLabel(this);
  caption_->setObjectName(QStringLiteral("Text_caption"));
  caption_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  caption_->setWordWrap(true);
  bar_ = new QProgressBar(this);
  bar_->setObjectName(QStringLiteral("ProgressBar1"));
  bar_->setRange(0, 100);
  resize(320, 96);
}

void Frm_progress::begin(const QString& caption) {
  setWindowTitle(caption);
  bar_->setValue(0);
  show();
  repaint();
}

void Frm_progress::set_percent(int percent) {
  bar_->setValue(percent);
  bar_->repaint();
}

int Frm_progress::percent() const { return bar_->value(); }

void Frm_progress::Set_Caption(const QString& text) {
  caption_->setText(text);
  caption_->repaint();
}

QString Frm_progress::caption() const { return caption_->text(); }

void Frm_progress::Set_Percent(std::int16_t value) {
  // A value outside the bar's current minimum and maximum is ignored and the bar keeps its old
  // value, but it is still repainted.
  if (percent_in_range(value, bar_->minimum(), bar_->maximum())) bar_->setValue(value);
  bar_->repaint();
}

void Frm_progress::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The bar under the caption, centred a little to the left; the caption across the window.
  const ProgressGeometry g = progress_window_geometry(width());
  const int bar_height = 24;
  // The caption gets the height left above the bar and its margins. A 96-pixel window gives 96 -
  // 24 - 16 = 56, and std::max keeps the result at 0 for a window shorter than 40.
  caption_->setGeometry(g.caption_left, 4, g.caption_width, std::max(0, height() - bar_height - 16));
  bar_->setGeometry(g.bar_left, height() - bar_height - 8, g.bar_width, bar_height);
}

}  // namespace runora
