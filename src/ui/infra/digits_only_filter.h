#pragma once
// Lets only digits and editing keys into a text field; any other character is discarded with a
// beep. Installed on the delay fields of the settings window.
#include <QObject>

namespace runora {

class DigitsOnlyFilter : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace runora
