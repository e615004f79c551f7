#pragma once
// The application-wide key filter: every key press of every window passes here first. A handled
// key is logged; keypad 4 and 6 shift the goal line, the arrow keys bring the frame slider into
// focus. Held keys repeat fast, so a key is acted on at most every 150 ms. It also knows whether
// Escape is held, which the frame handler asks to abort a heat.
#include <QObject>

#include <functional>

#include "main_window/click_debounce.h"

namespace runora {

class KeyFilter : public QObject {
  Q_OBJECT
 public:
  struct Actions {
    std::function<void(int key)> goal_offset;  // Handle_Goal_Offset with Qt::Key_4 / Qt::Key_6
    std::function<void()> focus_slider;        // Slider_play gets the focus
  };

  explicit KeyFilter(Actions actions, QObject* parent = nullptr);
  bool escape_held() const { return escape_held_; }
  int handled_keys() const { return handled_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Actions actions_;
  ClickDebounce gate_{150, false};
  bool escape_held_ = false;
  int handled_ = 0;
};

}  // namespace runora
