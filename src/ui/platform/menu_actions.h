#pragma once
// A menu command as the windows make them: the caption a person reads, the object name tests and
// assistive tools find it by, and the handler it runs.
#include <QAction>
#include <QMenu>
#include <QString>

#include <utility>

namespace runora {

template <class Slot>
QAction* add_menu_action(QMenu* menu, QObject* receiver, const char* name, const char* caption, Slot&& slot) {
  QAction* action = menu->addAction(QString::fromLatin1(caption));
  action->setObjectName(QString::fromLatin1(name));
  QObject::connect(action, &QAction::triggered, receiver, std::forward<Slot>(slot));
  return action;
}

}  // namespace runora
