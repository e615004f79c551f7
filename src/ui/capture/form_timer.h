#pragma once
// Form_timer: the PC's time of day and a clock arm that turns once per second, for filming with the
// camera. A frame that shows this window tells the PC time at which it was exposed; compared with
// the frame's time stamp it gives the camera's delay. The heat clock is copied beside it.
#include <QWidget>

#include <functional>

class QLabel;
class QTimer;

namespace runora {

class DibPictureBox;

class Form_timer : public QWidget {
  Q_OBJECT
 public:
  // `heat_clock_text` gives the main window's heat clock text.
  explicit Form_timer(std::function<QString()> heat_clock_text, QWidget* parent = nullptr);

  // One tick: time text, clock arm, heat clock.
  void Timer1_Timer();
  bool timer_running() const;

 protected:
  void changeEvent(QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  std::function<QString()> m_heat_clock_text;
  QLabel* Label_time = nullptr;
  QLabel* Label_elapsed = nullptr;
  DibPictureBox* Picture_arm = nullptr;
  QTimer* Timer1 = nullptr;
};

}  // namespace runora
