#pragma once
// Frm_progress: the small window that shows how far the append of a heat window has come.
#include <QWidget>

class QLabel;
class QProgressBar;

namespace runora {

class Frm_progress : public QWidget {
  Q_OBJECT
 public:
  explicit Frm_progress(QWidget* owner);
  // Shows the window with a caption and 0 %, painted at once.
  void begin(const QString& caption);
  void set_percent(int percent);
  int percent() const;

 private:
  QProgressBar* bar_ = nullptr;
};

}  // namespace runora
