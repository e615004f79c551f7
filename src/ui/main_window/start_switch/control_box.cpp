/*
 * Builds the Control Box group: the attached label, round start and capture indicators, the remote
 * and arming labels, the switch and LED pictures, the lamp strip and the Start heat button. Each
 * is given an object name and kept as a public member for other code to drive. The round
 * indicators are QFrames coloured through a stylesheet, and the colour is also stored as a dynamic
 * property so that fill_of can read it back. Three child frames of the lamp strip only mark
 * positions, and lamps are drawn at their geometry.
 */
#include "main_window/start_switch/control_box.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "main_window/start_switch/lamp_picture.h"
#include "main_window/start_switch/led_picture.h"
#include "main_window/start_switch/switch_picture.h"

namespace runora {
namespace {

QLabel* label(QWidget* parent, const char* name, const char* text) {
  auto* l = new QLabel(QString::fromUtf8(text), parent);
  l->setObjectName(QString::fromUtf8(name));
  return l;
}

// A square indicator of the given side that starts out black.
QFrame* shape(QWidget* parent, const char* name, int size) {
  auto* s = new QFrame(parent);
  s->setObjectName(QString::fromUtf8(name));
  s->setFixedSize(size, size);
  ControlBox::fill(s, Qt::black);
  return s;
}

}  // namespace

void ControlBox::fill(QFrame* s, const QColor& colour) {
  s->setProperty("fill", colour);
  // The radius is half the width, so a square frame shows as a circle; an 18-pixel shape gets a
  // 9-pixel radius. The width is read at call time, so the size must be set first, as shape does.
  s->setStyleSheet(QStringLiteral("background: %1; border: 1px solid black; border-radius: %2px;")
                       .arg(colour.name())
                       .arg(s->width() / 2));
}

// Gives an invalid QColor when fill was never set on the frame.
QColor ControlBox::fill_of(const QFrame* s) { return s->property("fill").value<QColor>(); }

ControlBox::ControlBox(QWidget* parent) : QGroupBox(QStringLiteral("Control Box"), parent) {
  setObjectName(QStringLiteral("Frame_Control_box"));
  auto* layout = new QVBoxLayout(this);
  Label_attached = label(this, "Label_attached", "Not attached");
  layout->addWidget(Label_attached);

  auto* row = new QHBoxLayout();
  auto* inputs = new QGridLayout();
  Shape_start = shape(this, "Shape_start", 18);
  Label_GS_0 = label(this, "Label_GS_0", "Start");
  Shape_capture = shape(this, "Shape_capture", 18);
  Label_GS_2 = label(this, "Label_GS_2", "Capture");
  inputs->addWidget(Shape_start, 0, 0);
  inputs->addWidget(Label_GS_0, 0, 1);
  inputs->addWidget(Shape_capture, 1, 0);
  inputs->addWidget(Label_GS_2, 1, 1);
  Label_RM = label(this, "Label_RM", "RM open");
  Label_remote_start = label(this, "Label_remote_start", "Remote start");
  inputs->addWidget(Label_RM, 2, 0, 1, 2);
  inputs->addWidget(Label_remote_start, 3, 0, 1, 2);
  row->addLayout(inputs);
  Picture_armed_switch = new SwitchPicture(this);
  row->addWidget(Picture_armed_switch);
  Picture_LED = new LedPicture(this);
  row->addWidget(Picture_LED);
  layout->addLayout(row);

  Label_lamps = label(this, "Label_lamps", "Remote           Goal                 Split");
  layout->addWidget(Label_lamps);
  Picture_lamps = new LampPicture(this);
  // At 220 by 50 the three 46-pixel markers at x 10, 88 and 166 fit, ending at 212, with 2 pixels
  // above and below.
  Picture_lamps->setFixedSize(220, 50);
  layout->addWidget(Picture_lamps);
  // Invisible markers that fix where each lamp is drawn inside Picture_lamps.
  Shape_RM_open = new QFrame(Picture_lamps);
  Shape_RM_open->setObjectName(QStringLiteral("Shape_RM_open"));
  Shape_RM_open->setGeometry(10, 2, 46, 46);
  Shape_camera_2 = new QFrame(Picture_lamps);
  Shape_camera_2->setObjectName(QStringLiteral("Shape_camera_2"));
  Shape_camera_2->setGeometry(88, 2, 46, 46);
  Shape_camera_3 = new QFrame(Picture_lamps);
  Shape_camera_3->setObjectName(QStringLiteral("Shape_camera_3"));
  Shape_camera_3->setGeometry(166, 2, 46, 46);
  // The markers let the mouse pass, so presses land on the lamp picture beneath.
  for (QFrame* marker : {Shape_RM_open, Shape_camera_2, Shape_camera_3}) marker->setAttribute(Qt::WA_TransparentForMouseEvents);

  Command_start_heat = new QPushButton(QStringLiteral("Start heat"), this);
  Command_start_heat->setObjectName(QStringLiteral("Command_start_heat"));
  Command_start_heat->setMinimumHeight(40);
  layout->addWidget(Command_start_heat);
}

}  // namespace runora
