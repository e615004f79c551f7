#pragma once
// Picture_armed_switch: the arming switch drawn as a lever, up and green when armed, down and pink
// when not.
#include <QWidget>

class QFrame;

namespace runora {

class SwitchPicture : public QWidget {
  Q_OBJECT
 public:
  explicit SwitchPicture(QWidget* parent = nullptr);
  // Draw_Start_Switch.
  void Draw_Start_Switch(bool armed);
  bool armed() const { return armed_; }
  QFrame* lever() const { return lever_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QFrame* lever_ = nullptr;   // Shape_lever
  QFrame* centre_ = nullptr;  // Shape_switchcenter
  bool armed_ = false;
  bool drawn_ = false;
};

}  // namespace runora
