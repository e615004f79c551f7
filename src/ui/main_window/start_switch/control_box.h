#pragma once
// Frame_Control_box, "Control Box": the board's state at a glance — attached or not, the remote
// contact, the arming switch, the start switch and capture contacts, the lamps and the Start heat
// button.
#include <QGroupBox>

class QFrame;
class QLabel;
class QPushButton;

namespace runora {

class LampPicture;
class LedPicture;
class SwitchPicture;

class ControlBox : public QGroupBox {
  Q_OBJECT
 public:
  explicit ControlBox(QWidget* parent = nullptr);

  QLabel* Label_attached = nullptr;
  QLabel* Label_RM = nullptr;
  QLabel* Label_remote_start = nullptr;
  QFrame* Shape_start = nullptr;
  QFrame* Shape_capture = nullptr;
  QLabel* Label_GS_0 = nullptr;  // "Start"
  QLabel* Label_GS_2 = nullptr;  // "Capture"
  LedPicture* Picture_LED = nullptr;
  SwitchPicture* Picture_armed_switch = nullptr;
  LampPicture* Picture_lamps = nullptr;
  QLabel* Label_lamps = nullptr;
  QFrame* Shape_RM_open = nullptr;
  QFrame* Shape_camera_2 = nullptr;  // goal lamp
  QFrame* Shape_camera_3 = nullptr;  // split lamp
  QPushButton* Command_start_heat = nullptr;

  // Fills a shape with a colour; the colour is kept as the shape's "fill" property.
  static void fill(QFrame* shape, const QColor& colour);
  static QColor fill_of(const QFrame* shape);
};

}  // namespace runora
