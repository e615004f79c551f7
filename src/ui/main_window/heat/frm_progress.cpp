#include "main_window/heat/frm_progress.h"

#include <QProgressBar>
#include <QVBoxLayout>

namespace runora {

Frm_progress::Frm_progress(QWidget* owner) : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("Frm_progress"));
  auto* layout = new QVBoxLayout(this);
  bar_ = new QProgressBar(this);
  bar_->setObjectName(QStringLiteral("ProgressBar1"));
  bar_->setRange(0, 100);
  layout->addWidget(bar_);
  resize(320, 60);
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

}  // namespace runora
