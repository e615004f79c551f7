/*
 * Tests the settings window, which is built with a delay getter and a reload callback. The
 * fixture's make() fixes the delays the window shows and counts each reload. The tests check that
 * values load from the settings file, and that every change, whether by mouse, keyboard or
 * accessibility action, is written at once under section "Settings". They also check that digit
 * fields filter keystrokes, and that a switch holding a non-number is reported with error number
 * 13.
 */
#include "infra/form_runora_settings.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "infra/error_handler.h"
#include "infra/ini_file.h"
#include "infra/settings_store.h"
#include "core/infra/infra_fixture.h"

namespace runora {
namespace {

class SettingsWindow : public test::FreshUser {
 protected:
  // current is captured by value, so the window always sees the same delays. The second callback
  // counts each reload in reloads.
  std::unique_ptr<Form_Runora_settings> make(Compensations current) {
    return std::make_unique<Form_Runora_settings>([current] { return current; }, [this] { ++reloads; });
  }
  // Reads the value straight from the ini file, without the default that read_setting applies.
  std::string stored(const char* key) const { return ini_read_value(globals().ini_file_path, "Settings", key); }
  int reloads = 0;
};

TEST_F(SettingsWindow, loads_switches_from_the_file_and_shows_the_current_delays) {
  write_setting("Settings", "auto_init", "1");
  write_setting("Settings", "open_after_finish", "0");
  // The second and third values show in the goal camera and box fields; the first is not shown on
  // this form.
  const auto w = make(Compensations{180, 150, 40});
  EXPECT_EQ(w->windowTitle(), "Runora HDMI Settings");
  EXPECT_TRUE(w->auto_init());
  EXPECT_FALSE(w->show_printer_dialog());
  EXPECT_FALSE(w->open_after_finish());
  EXPECT_EQ(w->findChild<QLineEdit*>("Text_goalcam_delay")->text(), "150");
  EXPECT_EQ(w->findChild<QLineEdit*>("Text_Box_delay")->text(), "40");
  // Filling the fields counted as changes: written with the values they had, delays re-read.
  EXPECT_EQ(stored("box_delay"), "40");
  EXPECT_EQ(stored("goal_compensation"), "150");
  // Two reloads: one for each delay field filled while loading.
  EXPECT_EQ(reloads, 2);
  EXPECT_TRUE(prompts->shown.empty());
}

TEST_F(SettingsWindow, every_change_is_written_at_once) {
  const auto w = make(Compensations{});
  w->show();
  w->findChild<QCheckBox*>("Check_print_dialog")->click();
  EXPECT_EQ(stored("show_printer_dialog"), "1");
  w->findChild<QCheckBox*>("Check_print_dialog")->click();
  EXPECT_EQ(stored("show_printer_dialog"), "0");
  w->findChild<QCheckBox*>("Check_open_after_finish")->click();
  EXPECT_EQ(stored("open_after_finish"), "1");

  auto* box = w->findChild<QLineEdit*>("Text_Box_delay");
  box->clear();
  EXPECT_EQ(stored("Box_delay"), "");
  EXPECT_EQ(read_setting("Settings", "box_delay", "0"), "0");  // an emptied field reads as the default
  const int before = reloads;
  // For "1x2-": '1' and '2' are accepted, while 'x' and '-' are rejected with one beep each. That
  // gives two beeps, plus two reloads, one per accepted digit.
  QTest::keyClicks(box, "1x2-");
  EXPECT_EQ(box->text(), "12");
  EXPECT_EQ(prompts->beeps, 2);
  EXPECT_EQ(stored("box_delay"), "12");
  EXPECT_EQ(reloads, before + 2);
  // Deleting is a change that writes "1" and does not beep.
  QTest::keyClick(box, Qt::Key_Backspace);
  EXPECT_EQ(stored("box_delay"), "1");
  EXPECT_EQ(prompts->beeps, 2);

  auto* goal = w->findChild<QLineEdit*>("Text_goalcam_delay");
  goal->selectAll();
  // selectAll makes the typing replace the old text. Of the eleven nines typed, nine are kept.
  QTest::keyClicks(goal, "99999999999");  // no more digits than a 32-bit delay can hold
  EXPECT_EQ(goal->text(), "999999999");
  EXPECT_EQ(stored("goal_compensation"), "999999999");

  w->findChild<QPushButton*>("Command_hide")->click();
  EXPECT_FALSE(w->isVisible());
}

TEST_F(SettingsWindow, goal_camera_readout_time_is_shown_explained_and_stored) {
  Compensations current;
  current.goal_readout_ms = 15.5;
  const auto w = make(current);
  auto* readout = w->findChild<QLineEdit*>("Text_goal_readout");
  ASSERT_NE(readout, nullptr);
  EXPECT_EQ(readout->text(), "15.5");
  // The readout shown at load comes from the getter; unlike the delay fields, filling it does not
  // write.
  EXPECT_EQ(stored("goal_readout"), "") << "showing the readout held writes nothing";
  EXPECT_NE(w->findChild<QLabel*>("Label_readout_explanation")->text().indexOf("runora-xw3 readout"), -1);

  const int before = reloads;
  readout->selectAll();
  // Trace: "1" and "6" are kept, and ',' is rejected. The following '2' and '5' would each make a
  // third whole digit, and 'x' is rejected, so "16" remains.
  QTest::keyClicks(readout, "16,25x");  // a comma, a second decimal and letters are no readout
  EXPECT_EQ(readout->text(), "16") << "and a third whole digit: at most 80 ms";
  readout->selectAll();
  // Only one decimal is kept, so "16.25" becomes "16.2".
  QTest::keyClicks(readout, "16.25");
  EXPECT_EQ(readout->text(), "16.2");
  EXPECT_EQ(stored("goal_readout"), "16.2");
  EXPECT_GT(reloads, before) << "the timing reads the new readout at once";
  readout->selectAll();
  // "95" would exceed the 80 ms limit, so only "9" stays.
  QTest::keyClicks(readout, "95");
  EXPECT_EQ(readout->text(), "9");
  readout->clear();
  EXPECT_EQ(read_setting("Settings", "goal_readout", "0"), "0") << "an emptied field is a global shutter";
}

TEST_F(SettingsWindow, a_switch_toggled_by_an_assistive_tool_is_stored_too) {
  write_setting("Settings", "auto_init", "1");
  const auto w = make(Compensations{});
  w->show();
  EXPECT_EQ(stored("auto_init"), "1");
  for (const char* name : {"Check_Auto_init", "Check_open_after_finish"}) {
    SCOPED_TRACE(name);
    // A toggle through the accessibility action, not a click, must still be written. auto_init
    // goes from 1 to 0, and open_after_finish goes to 1.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w->findChild<QCheckBox*>(name));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->actionInterface(), nullptr);
    a->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  }
  EXPECT_EQ(stored("auto_init"), "0");
  EXPECT_EQ(stored("open_after_finish"), "1");
  // The keyboard's space bar is a change of state as well.
  auto* print = w->findChild<QCheckBox*>("Check_print_dialog");
  print->setFocus();
  // Space on the focused checkbox toggles it, and the new state is written.
  QTest::keyClick(print, Qt::Key_Space);
  EXPECT_EQ(stored("show_printer_dialog"), "1");
}

TEST_F(SettingsWindow, a_switch_that_is_no_number_is_reported) {
  write_setting("Settings", "show_printer_dialog", "yes");
  std::vector<FailureRecord> reports;
  // The sink is swapped in only while the window is built, then the previous sink is restored.
  // This captures exactly the reports raised by loading: one, from Form_Load, with number 13.
  const ErrorReportSink previous = install_error_report_sink([&](const FailureRecord& r) { reports.push_back(r); });
  const auto w = make(Compensations{});
  install_error_report_sink(previous);
  ASSERT_EQ(reports.size(), 1U);
  EXPECT_EQ(reports[0].location, "Form_Load of Form Form_Runora_settings");
  EXPECT_EQ(reports[0].number, 13);
}

}  // namespace
}  // namespace runora
