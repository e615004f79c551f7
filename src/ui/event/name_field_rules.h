#pragma once
// The rules every name field of the race-card windows follows: text that a recording or an event
// file could not keep (characters beyond Latin-1) is refused with a beep, and a field can be
// locked so that every key is refused with a beep (the event editor with no file open).
#include <QObject>
#include <QValidator>

#include <functional>

class QLineEdit;

namespace runora {

// Accepts a text only when every character is Latin-1; a refused edit beeps.
class Latin1Validator : public QValidator {
  Q_OBJECT
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& pos) const override;
};

// While `locked` answers true, key presses that would type or delete are eaten with a beep;
// navigation (Tab, arrows) still moves the focus.
class LockedKeysFilter : public QObject {
  Q_OBJECT
 public:
  LockedKeysFilter(std::function<bool()> locked, QObject* parent);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<bool()> locked_;
};

// A name field: object name, accessible name, Latin-1 validator and the field length limit.
void make_name_field(QLineEdit* field, const QString& object_name, const QString& accessible_name);

}  // namespace runora
