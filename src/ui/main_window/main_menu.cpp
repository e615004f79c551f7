/*
 * Builds the menu bar from tables of entries and files every menu and command by its object name
 * in the returned MainMenu, so other code finds actions by name rather than by position. add_menu
 * makes a top-level menu and then its commands in table order, add_command appends one action, and
 * add_indexed appends a numbered run of checkable actions in an exclusive group. Submenus
 * (X-stretch, Trap errors) are created directly on their parent menu and registered by hand. Every
 * action is created disabled, so a command stays greyed until other code enables it.
 */
#include "main_window/main_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

namespace runora {
namespace {

// One command of a table: its object name, the caption shown in the menu and the shortcut text.
struct CommandEntry {
  const char* name;
  const char* caption;
  const char* shortcut;  // empty when none
};

// A top-level menu with its commands; visible false hides the menu's title in the bar, but its
// commands are still built and registered.
struct MenuEntry {
  const char* name;
  const char* caption;
  bool visible;
  std::initializer_list<CommandEntry> commands;
};

// The action is appended to the menu, so commands appear in the order they are added; a later
// action with the same object name replaces the earlier one in m.actions.
QAction* add_command(MainMenu& m, QMenu* menu, const CommandEntry& c) {
  auto* a = menu->addAction(QString::fromUtf8(c.caption));
  a->setObjectName(QString::fromUtf8(c.name));
  // Only the first byte is tested, so every entry must give a string, at least "", never null.
  if (c.shortcut[0] != '\0') a->setShortcut(QKeySequence(QString::fromUtf8(c.shortcut)));
  a->setEnabled(false);
  m.actions.insert(a->objectName(), a);
  return a;
}

QMenu* add_menu(MainMenu& m, QMenuBar* bar, const MenuEntry& entry) {
  auto* menu = bar->addMenu(QString::fromUtf8(entry.caption));
  menu->setObjectName(QString::fromUtf8(entry.name));
  // The menu's title action gets "_action" appended, e.g. "menu_debug_action", so it is not
  // confused with the menu itself; its visibility shows or hides the whole title in the bar.
  menu->menuAction()->setObjectName(QString::fromUtf8(entry.name) + QStringLiteral("_action"));
  menu->menuAction()->setVisible(entry.visible);
  m.menus.insert(menu->objectName(), menu);
  for (const auto& c : entry.commands) add_command(m, menu, c);
  return menu;
}

// Numbered command arrays ("item_crop_size" 0 to 2) are named "<name>_<index>" and checkable.
void add_indexed(MainMenu& m, QMenu* menu, const char* name, std::initializer_list<const char*> captions) {
  // The group is parented to the menu and deleted with it; as an exclusive group, checking one
  // item unchecks the others. No item is checked here.
  auto* group = new QActionGroup(menu);
  int index = 0;
  for (const char* caption : captions) {
    auto* a = menu->addAction(QString::fromUtf8(caption));
    // For example "item_crop_size" with three captions gives item_crop_size_0, item_crop_size_1
    // and item_crop_size_2.
    a->setObjectName(QString::fromUtf8(name) + QLatin1Char('_') + QString::number(index++));
    a->setCheckable(true);
    a->setEnabled(false);
    group->addAction(a);
    m.actions.insert(a->objectName(), a);
  }
}

}  // namespace

// The order of the calls below is the order of the menus in the bar and of the commands inside
// each menu.
MainMenu build_main_menu(QMenuBar* bar) {
  MainMenu m;
  QMenu* form = add_menu(m, bar, {"Menu_Form", "Form", true,
                                  {{"item_open_file", "Open Runora file", ""},
                                   {"item_last_heat", "Open last heat", "Ctrl+L"},
                                   {"item_show_result", "Show result form", "Ctrl+R"},
                                   {"item_export_event_results", "Export event results...", ""},
                                   {"item_reset_line", "Reset Goal line", ""},
                                   {"item_close_file", "Close Runora file", ""},
                                   {"item_event_registration", "Event registration", ""},
                                   {"item_open_event_file", "Open Event file", ""},
                                   {"item_No_event_file", "No Event File", ""},
                                   {"item_dog_names", "Dog names", ""},
                                   {"item_displace_goalline", "Displace goalline", "Ctrl+G"}}});
  // Created after the eleven Form commands, so X-stretch sits between "Displace goalline" and the
  // three commands appended after it.
  QMenu* stretch = form->addMenu(QStringLiteral("X-stretch"));
  stretch->setObjectName(QStringLiteral("Menu_x_extension"));
  m.menus.insert(stretch->objectName(), stretch);
  add_indexed(m, stretch, "item_extension", {"1/1", "1/1,5", "1/2"});
  add_command(m, form, {"item_show_settings", "Show settings", ""});
  add_command(m, form, {"item_Select_Video_Source", "Select Video Source", ""});
  add_command(m, form, {"item_Exit", "Exit", "Ctrl+X"});

  add_menu(m, bar, {"menu_diagnostics", "Diagnostics", true,
                    {{"item_HDMI_performance", "HDMI performance", ""}, {"item_JPEG_Benchmark", "JPEG Benchmark", ""}}});
  add_menu(m, bar, {"menu_print", "Print", true,
                    {{"item_print_frame", "Print this frame", ""},
                     {"item_print_series", "Print Goal photo series", ""},
                     {"item_save_sheet_pdf", "Save sheet as PDF...", ""},
                     {"item_dog_name", "Dog Name", ""}}});
  // Crop size gets no plain commands from its table; its only items are the three numbered ones
  // added next.
  QMenu* crop = add_menu(m, bar, {"menu_crop_size", "Crop size", true, {}});
  add_indexed(m, crop, "item_crop_size", {"400*880", "600*1080", "576*720"});
  add_menu(m, bar, {"menu_help", "Help", true, {{"item_about", "About", ""}}});

  // Built hidden: its commands and the Trap errors submenu exist and can be found by name, but the
  // title is not shown.
  QMenu* debug = add_menu(m, bar, {"menu_debug", "Debug", false,
                                   {{"item_display_sample_data", "Display sample data", ""},
                                    {"item_DLL_available", "DLL available", ""},
                                    {"item_pic_size", "Picture size", ""},
                                    {"item_timestamp_report", "Timestamp report", ""},
                                    {"item_file_properties", "File properties", ""},
                                    {"item_test_XML", "Text XML header", ""},
                                    {"item_dump_present_XML", "Dump present XML header", ""},
                                    {"item_test1", "test1", ""},
                                    {"item_Blink_LED", "Blink LED", ""},
                                    {"item_printer_dialog", "Printer dialog", ""},
                                    {"item_validate_folder", "Validate folder", ""},
                                    {"item_timer", "Timer", ""}}});
  // Nested in Debug, so it is hidden together with it.
  QMenu* trap = debug->addMenu(QStringLiteral("Trap errors"));
  trap->setObjectName(QStringLiteral("menu_trap_errors"));
  m.menus.insert(trap->objectName(), trap);
  add_command(m, trap, {"item_misbehave", "Misbehave trapped", ""});
  add_command(m, trap, {"item_misbehave_untrapped", "Misbehave untrapped", ""});

  add_menu(m, bar, {"Menu_assign_times", "Assign times", false,
                    {{"item_set_time", "Set time", ""},
                     {"item_plus_one_hundredth", "Set time + 1/100", ""},
                     {"item_set_split", "Set split", ""},
                     {"item_split_plus_one_hundredth", "Set split +1/100", ""},
                     {"item_set_notime", "No time", ""},
                     {"item_dead_heat", "Dead heat", ""}}});
  add_menu(m, bar, {"menu_specials", "Specials", false,
                    {{"item_display_HD_data", "Display HD frame data", ""},
                     {"item_xw3_properties", "XW3 Properties", ""},
                     {"item_associate", "Associate", ""}}});
  // Notime is registered with no commands, so other code can find it by name.
  add_menu(m, bar, {"Menu_notime", "Notime", false, {}});
  return m;
}

}  // namespace runora
