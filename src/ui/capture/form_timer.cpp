/*
 * A window for filming that shows the PC's time text, a clock arm and the heat clock text. A 40 ms
 * QTimer redraws all three through Timer1_Timer. The timer runs only while the window is active:
 * activation starts it, while deactivation and hiding stop it. The constructor draws one tick at
 * once, so the window is not blank before its first activation.
 */
#include "capture/form_timer.h"

#include <QEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

#include "capture/clock_arm.h"
#include "capture/dib_picture_box.h"
#include "infra/error_handler.h"
#include "infra/error_locations.h"
#include "platform/clock.h"
#include "timing/display_mill_time.h"

namespace runora {
namespace {

// 40 ms gives 25 ticks per second.
constexpr int kTick_mill = 40;
constexpr Bgr kArmColour{255, 0, 0};  // blue
constexpr Bgr kArmBackground{255, 255, 255};

}  // namespace

Form_timer::Form_timer(std::function<QString()> heat_clock_text, QWidget* parent)
    : QWidget(parent, Qt::Window), m_heat_clock_text(std::move(heat_clock_text)) {
  setObjectName(QStringLiteral("Form_timer"));
  setWindowTitle(QStringLiteral("Form1"));
  auto* layout = new QHBoxLayout(this);
  auto* texts = new QVBoxLayout;
  QFont big(QStringLiteral("Courier"), 28, QFont::Bold);
  Label_time = new QLabel(this);
  Label_time->setObjectName(QStringLiteral("Label_time"));
  Label_time->setFont(big);
  Label_elapsed = new QLabel(this);
  Label_elapsed->setObjectName(QStringLiteral("Label_elapsed"));
  Label_elapsed->setFont(big);
  texts->addWidget(Label_time);
  texts->addWidget(Label_elapsed);
  layout->addLayout(texts);
  Picture_arm = new DibPictureBox(this);
  Picture_arm->setObjectName(QStringLiteral("Picture_arm"));
  Picture_arm->setFixedSize(120, 120);
  layout->addWidget(Picture_arm);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  // The interval is set but the timer is not started here; changeEvent starts it on activation.
  Timer1->setInterval(kTick_mill);
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
  // One tick is drawn now, with the timer still stopped.
  Timer1_Timer();
}

bool Form_timer::timer_running() const { return Timer1->isActive(); }

void Form_timer::changeEvent(QEvent* event) {
  // The clock runs only while the window is the active one: filming it needs nothing else.
  if (event->type() == QEvent::ActivationChange) {
    if (isActiveWindow()) {
      Timer1->start();
    } else {
      Timer1->stop();
    }
  }
  QWidget::changeEvent(event);
}

void Form_timer::hideEvent(QHideEvent* event) {
  // Hiding stops the timer even if no activation change arrives.
  Timer1->stop();
  QWidget::hideEvent(event);
}

void Form_timer::Timer1_Timer() {
  try {
    // The arm is drawn from the same text that is shown, so the digits and the arm agree in every
    // filmed frame.
    const std::string time_text = Display_Mill_Time(local_mill_of_day(), false);
    Label_time->setText(QString::fromStdString(time_text));
    Draw_Running_Arm(Picture_arm->surface(), hundredths_of_time_text(time_text), kArmColour, kArmBackground);
    Picture_arm->update();
    // Without a callback the elapsed label is shown empty.
    Label_elapsed->setText(m_heat_clock_text ? m_heat_clock_text() : QString());
  } catch (const std::exception& e) {
    report_failure(kForm_timer, "Timer1_Timer", e);
  }
}

}  // namespace runora
