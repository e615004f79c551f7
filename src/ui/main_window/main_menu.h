#pragma once
// The main window's menu bar: every menu and command with its object name, caption and shortcut.
// Commands start disabled; each collaborator of the main window enables and connects its own.
#include <QHash>
#include <QString>

class QAction;
class QMenu;
class QMenuBar;

namespace runora {

struct MainMenu {
  QHash<QString, QMenu*> menus;      // by object name, e.g. "menu_debug"
  QHash<QString, QAction*> actions;  // by object name, e.g. "item_open_file"

  QAction* action(const QString& name) const { return actions.value(name); }
  QMenu* menu(const QString& name) const { return menus.value(name); }
};

// Builds the menus into `bar`. The hidden service menus (Debug, Assign times, Specials, Notime)
// are built but not shown.
MainMenu build_main_menu(QMenuBar* bar);

}  // namespace runora
