/*
 * Filters key presses for a text field. Editing and arrow keys, keys that type nothing, Ctrl or
 * Alt shortcuts and a single typed digit all pass through. Any other typed text is eaten with a
 * beep, and returning true keeps the key from the field.
 */
#include "infra/digits_only_filter.h"

#include <QKeyEvent>

#include "platform/prompter.h"

namespace runora {

bool DigitsOnlyFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  switch (key->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
    case Qt::Key_Clear:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
      return false;
    default:
      break;
  }
  const QString text = key->text();
  // Keys that type nothing (Shift, Home, F1, ...) and shortcuts are not characters.
  if (text.isEmpty() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != 0) return false;
  if (text.size() == 1 && text.front() >= QLatin1Char('0') && text.front() <= QLatin1Char('9')) return false;
  prompter().beep();
  return true;
}

}  // namespace runora
