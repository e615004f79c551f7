#pragma once
// Frm_progress: the small window that shows how far a long piece of work has come: the append of
// a heat window, a print on its way to the printer. A caption field over a bar from 0 to 100.
#include <QWidget>

#include <cstdint>

class QLabel;
class QProgressBar;

namespace runora {

class Frm_progress : public QWidget {
  Q_OBJECT
 public:
  explicit Frm_progress(QWidget* owner);
  // Shows the window with a title and 0 %, painted at once.
  void begin(const QString& caption);
  void set_percent(int percent);
  int percent() const;

  // The caption field's text (several lines), painted at once.
  void Set_Caption(const QString& text);
  QString caption() const;
  // Applied only when the value lies within the bar's range; painted at once.
  void Set_Percent(std::int16_t value);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QLabel* caption_ = nullptr;
  QProgressBar* bar_ = nullptr;
};

}  // namespace runora
