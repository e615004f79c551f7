/*
 * Keeps name fields to Latin-1 text and lets a lock refuse edits. make_name_field gives a
 * QLineEdit its names, a length limit and a Latin1Validator; LockedKeysFilter, installed as an
 * event filter, beeps at and swallows editing key presses while its callback returns true.
 */
#include "event/name_field_rules.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "event/event_document.h"
#include "platform/prompter.h"
#include "recording/latin1_text.h"

namespace runora {

// The whole text is checked on each edit; Invalid makes QLineEdit reject the edit and keep the old
// text.
QValidator::State Latin1Validator::validate(QString& input, int&) const {
  if (is_latin1_text(input.toStdString())) return Acceptable;
  prompter().beep();
  return Invalid;
}

LockedKeysFilter::LockedKeysFilter(std::function<bool()> locked, QObject* parent)
    : QObject(parent), locked_(std::move(locked)) {}

bool LockedKeysFilter::eventFilter(QObject* watched, QEvent* event) {
  // Non-key events, an empty callback or an unlocked state get the default handling.
  if (event->type() != QEvent::KeyPress || !locked_ || !locked_()) return QObject::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Escape:
      // Returning false lets navigation keys reach the field.
      return false;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
      break;
    default:
      // Keys that type nothing (Shift, F1, ...) are no edit.
      if (key->text().isEmpty()) return false;
      break;
  }
  // Backspace, Delete and every key that types text end here and are consumed.
  prompter().beep();
  return true;
}

void make_name_field(QLineEdit* field, const QString& object_name, const QString& accessible_name) {
  field->setObjectName(object_name);
  field->setAccessibleName(accessible_name);
  field->setMaxLength(static_cast<int>(kEvent_field_max_chars));
  // Parented to the field, so Qt deletes the validator with it.
  field->setValidator(new Latin1Validator(field));
  field->setToolTip(QStringLiteral("Letters beyond Latin-1 cannot be stored and are refused"));
}

}  // namespace runora
