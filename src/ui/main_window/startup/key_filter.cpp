#include "main_window/startup/key_filter.h"

#include <QKeyEvent>
#include <QWidget>

#include "infra/trace.h"
#include "platform/clock.h"

namespace runora {

KeyFilter::KeyFilter(Actions actions, QObject* parent) : QObject(parent), actions_(std::move(actions)) {
  setObjectName(QStringLiteral("KeyFilter"));
}

bool KeyFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  // A held key repeats press and release pairs; only a real release lets go of Escape.
  if (key->key() == Qt::Key_Escape && (event->type() == QEvent::KeyPress || !key->isAutoRepeat()))
    escape_held_ = event->type() == QEvent::KeyPress;
  // A key event travels through the window and then the widget; it is counted once, at the widget.
  if (event->type() != QEvent::KeyPress || !qobject_cast<QWidget*>(watched)) return false;
  if (!gate_.accept(timeGetTime())) return false;
  ++handled_;
  Trace_Items("*IWindowsHook_HookProc, wParam = ", key->key());
  const bool keypad = key->modifiers().testFlag(Qt::KeypadModifier);
  if (keypad && (key->key() == Qt::Key_4 || key->key() == Qt::Key_6)) {
    if (actions_.goal_offset) actions_.goal_offset(key->key());
  } else if (key->key() == Qt::Key_Left ||
             (key->key() == Qt::Key_Right && !key->modifiers().testFlag(Qt::ControlModifier))) {
    if (actions_.focus_slider) actions_.focus_slider();
  }
  return false;
}

}  // namespace runora
