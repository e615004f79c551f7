/*
 * Drives the error report window through a fixture that creates the window installer, a bare main
 * window and the menu commands. It checks how a trapped failure fills and shows the report, how
 * later failures replace it, and what each button does. The mail, URL and exit hooks are swapped
 * for lambdas, so no mail program starts and the process never exits. Prompts go to the fixture's
 * prompter, where the test reads them and queues answers. Untrapped failures, whether raised
 * directly or thrown from an event handler, are followed to the last-stop path instead of the
 * report.
 */
#include "infra/dav_error_form.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include "infra/error_report_window_installer.h"
#include "infra/failure.h"
#include "infra/form_runora_settings.h"
#include "infra/infra_commands.h"
#include "infra/runora_application.h"
#include "infra/unhandled_failure.h"
#include "core/infra/infra_fixture.h"

namespace runora {
namespace {

// Members are built in declaration order, so main_window exists before commands takes its address.
// The two lambdas give commands empty delays and a reload that does nothing.
class ErrorWindow : public test::FreshUser {
 protected:
  // Dereferences installer.window() without a check, so call it only after a failure has created
  // the window.
  QString report() const { return installer.window()->findChild<QLabel*>("err_lbl")->text(); }
  QPushButton* button(const char* name) const { return installer.window()->findChild<QPushButton*>(name); }

  ErrorReportWindowInstaller installer;
  QWidget main_window;
  InfraCommands commands{&main_window, [] { return Compensations{}; }, [] {}};
};

TEST_F(ErrorWindow, trapped_misbehave_opens_the_report) {
  // The report window is created lazily, on the first failure, not with the installer.
  EXPECT_EQ(installer.window(), nullptr);  // made on the first failure
  commands.Misbehave();
  DAV_error_form* w = installer.window();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_EQ(w->windowTitle(), "Runora_HDMI error");
  EXPECT_EQ(w->findChild<QLabel*>("Label1")->text(), "Runora_HDMI error report");
  EXPECT_TRUE(w->findChild<QLabel*>("Label_PC_info")->text().contains(" Ram: "));
  EXPECT_TRUE(w->findChild<QLabel*>("Label_Windows_version")->text().contains("\nCPU = "));
  EXPECT_FALSE(w->findChild<QProgressBar*>("ProgressBar1")->isVisible());

  const QStringList lines = report().split('\n');
  ASSERT_EQ(lines.size(), 9);  // seven entries, each ended by a line break, then one more
  EXPECT_EQ(lines[1], "error description: 11, Division by zero");
  EXPECT_TRUE(lines[2].startsWith("Location of error: Misbehave of Form Form_Runora, line: ")) << lines[2].toStdString();
  EXPECT_EQ(lines[3], "Routine specific information: ");
  EXPECT_TRUE(lines[5].startsWith("Program runtime =  "));
  // The last two parts are empty: the report ends with a blank entry followed by a final line
  // break.
  EXPECT_TRUE(lines[7].isEmpty() && lines[8].isEmpty());

  button("Cmd_continue")->click();
  EXPECT_FALSE(w->isVisible());
  // Compares against the lines split before the click, so hiding the window must not clear the
  // label.
  EXPECT_EQ(lines, report().split('\n'));  // the content stays until the next report
}

TEST_F(ErrorWindow, a_failure_while_events_run_replaces_the_report) {
  // singleShot(0) queues the call for the next event loop pass. The expectations require "first"
  // to run events while it is shown, so "second" fires inside it and its report is the one left.
  QTimer::singleShot(0, [] { DAV_Error_Handler("second", 5, 2, "Second of Module Inner"); });
  DAV_Error_Handler("first", 9, 1, "First of Module Outer");
  EXPECT_TRUE(report().contains("Second of Module Inner"));
  EXPECT_FALSE(report().contains("First of Module Outer"));
  // A third call outside that nesting again replaces what was shown.
  DAV_Error_Handler("third", 6, 3, "Third of Module Outer");
  EXPECT_TRUE(report().contains("error description: 6, third"));
  EXPECT_FALSE(report().contains("second"));
}

TEST_F(ErrorWindow, nothing_is_shown_while_a_modal_dialog_is_open) {
  // With a modal dialog open, the window is still built but stays hidden, and nothing at all
  // reaches the prompter.
  prompts->modal_open = true;
  commands.Misbehave();
  ASSERT_NE(installer.window(), nullptr);
  EXPECT_FALSE(installer.window()->isVisible());
  EXPECT_TRUE(prompts->shown.empty());
}

TEST_F(ErrorWindow, buttons_save_mail_copy_and_exit) {
  commands.Misbehave();
  DAV_error_form* w = installer.window();
  w->findChild<QPlainTextEdit*>("Text_error_comments")->setPlainText("It happened at the start & stop");

  // Clicked twice because the log is appended to: the closing block (the comments, then a row of
  // 44 asterisks) must be found twice.
  button("Cmd_save_log")->click();
  button("Cmd_save_log")->click();
  const std::string log = test::read_file(data_file("Runora_errlog.txt"));
  const std::string closing = "It happened at the start & stop\n" + std::string(44, '*') + "\n";
  const std::size_t first = log.find(closing);
  ASSERT_NE(first, std::string::npos);
  // Searching from first + 1 skips the first copy and finds the second.
  EXPECT_NE(log.find(closing, first + 1), std::string::npos);
  EXPECT_EQ(prompts->last_text(), "Error info appended to file: " + data_file("Runora_errlog.txt"));

  QUrl opened;
  // Both hooks are replaced so the link is captured here instead of being handed to a real mail
  // program.
  w->set_mail_program_available([] { return true; });
  w->set_open_url([&](const QUrl& url) {
    opened = url;
    return true;
  });
  const std::size_t shown_before = prompts->shown.size();
  button("Cmd_mailto")->click();
  // A successful hand-off shows no prompt at all.
  EXPECT_EQ(prompts->shown.size(), shown_before) << "the mail program takes it from here";
  const QString link = opened.toString(QUrl::FullyEncoded);
  // Under FullyEncoded, spaces become %20 and CRLF becomes %0D%0A. The '&' in the comments becomes
  // %26, so it cannot start a new query field. The comments close the body, after two spaces.
  EXPECT_TRUE(link.startsWith("mailto:support@runora.example?Subject=%20Runora_HDMI%20error&Body=")) << link.toStdString();
  EXPECT_TRUE(link.contains("Division%20by%20zero%0D%0A"));
  EXPECT_TRUE(link.endsWith("%20%20It%20happened%20at%20the%20start%20%26%20stop"));

  QGuiApplication::clipboard()->clear();
  button("Command_copy_clipboard")->click();
  const QImage picture = QGuiApplication::clipboard()->image();
  EXPECT_FALSE(picture.isNull());
  // The clipboard receives a picture the size of the window grab, not text.
  EXPECT_EQ(picture.size(), w->grab().size());

  int exits = 0;
  // The exit hook only counts calls, so the test process keeps running.
  w->set_exit_program([&] { ++exits; });
  button("Cmd_exit")->click();
  EXPECT_EQ(exits, 1);
}

TEST_F(ErrorWindow, send_mail_without_a_mail_program_says_so_and_offers_the_report_as_text) {
  commands.Misbehave();
  DAV_error_form* w = installer.window();
  w->findChild<QPlainTextEdit*>("Text_error_comments")->setPlainText("At the third heat");
  int links = 0;
  w->set_open_url([&](const QUrl&) {
    ++links;
    return true;
  });
  const std::string question =
      "No mail program is set up on this computer, so the report cannot be mailed from here.\n"
      "Copy the report to the clipboard instead, to paste it into a mail to support@runora.example?";

  // None set up: the link is not handed on; "No" leaves the clipboard alone.
  w->set_mail_program_available([] { return false; });
  // The clipboard is seeded with "before" so the test can show that answering "No" leaves it
  // untouched.
  QGuiApplication::clipboard()->setText("before");
  // Queued answers are used in order, one per question asked.
  prompts->answers.push_back(Answer::No);
  button("Cmd_mailto")->click();
  ASSERT_FALSE(prompts->shown.empty());
  EXPECT_EQ(prompts->last_text(), question);
  EXPECT_EQ(prompts->shown.back().title, "Send mail");
  // With no mail program, the open_url hook is never called.
  EXPECT_EQ(links, 0);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");

  // "Yes": the whole report as text, addressed, with the comments.
  prompts->answers.push_back(Answer::Yes);
  button("Cmd_mailto")->click();
  const QString text = QGuiApplication::clipboard()->text();
  // The text form opens with mail headers and a blank line, then the report, and ends with the
  // comments and a line break.
  EXPECT_TRUE(text.startsWith("To: support@runora.example\nSubject: Runora_HDMI error\n\n")) << text.toStdString();
  EXPECT_TRUE(text.contains("error description: 11, Division by zero\n"));
  EXPECT_TRUE(text.endsWith("At the third heat\n"));

  // A program is named but will not take the link: the same offer.
  w->set_mail_program_available([] { return true; });
  // This hook returns false: the attempt is counted, and the same question is asked as when no
  // program exists.
  w->set_open_url([&](const QUrl&) {
    ++links;
    return false;
  });
  // Cleared so that last_text can only come from this click.
  prompts->shown.clear();
  button("Cmd_mailto")->click();
  EXPECT_EQ(links, 1);
  EXPECT_EQ(prompts->last_text(), question);
}

TEST_F(ErrorWindow, print_report) {
  commands.Misbehave();
  DAV_error_form* w = installer.window();
  // The "No printer availible" message is checked only on machines without a default printer; the
  // PDF path runs on every machine.
  if (QPrinterInfo::defaultPrinter().isNull()) {
    const std::size_t before = prompts->shown.size();
    button("Cmd_print_error")->click();
    ASSERT_EQ(prompts->shown.size(), before + 1);
    EXPECT_EQ(prompts->last_text(), "No printer availible");
  }
  QPrinter pdf(QPrinter::HighResolution);
  pdf.setOutputFormat(QPrinter::PdfFormat);
  pdf.setOutputFileName(QString::fromStdString(dir.file("report.pdf")));
  // print_report_to writes into any QPrinter passed in. The output is recognised by the "%PDF-"
  // bytes at the start of the file.
  ASSERT_TRUE(w->print_report_to(pdf));
  EXPECT_EQ(test::read_file(dir.file("report.pdf")).substr(0, 5), "%PDF-");
}

TEST_F(ErrorWindow, untrapped_misbehave_reaches_the_last_stop) {
  int exits = 0;
  // The exit is counted instead of ending the process; the hook is reset to nullptr at the end.
  set_unhandled_failure_exit([&] { ++exits; });
  commands.Misbehave_untrapped();
  EXPECT_EQ(installer.window(), nullptr);  // no report: nobody trapped it
  EXPECT_EQ(prompts->last_text(), "Run-time error '11':\n\nDivision by zero");
  EXPECT_EQ(exits, 1);
  EXPECT_NE(test::read_file(data_file("Runora_eventlog.txt")).find("Unhandled run-time error 11: Division by zero"),
            std::string::npos);

  // A failure that escapes any event handler ends in the same place.
  class Throwing : public QObject {
   public:
    // sendEvent delivers synchronously, so this throw escapes the event handler. It must reach the
    // same last stop, counted as the second exit.
    bool event(QEvent*) override { throw Failure(6, "Overflow"); }
  } thrower;
  QEvent event(QEvent::User);
  QCoreApplication::sendEvent(&thrower, &event);
  EXPECT_EQ(prompts->last_text(), "Run-time error '6':\n\nOverflow");
  EXPECT_EQ(exits, 2);
  set_unhandled_failure_exit(nullptr);
}

TEST_F(ErrorWindow, menu_commands_are_enabled_and_connected) {
  QAction settings, misbehave, untrapped, associate;
  // Actions are passed in the order settings, misbehave, untrapped, associate. Only the first two
  // are triggered below.
  commands.connect_menu(&settings, &misbehave, &untrapped, &associate);
  EXPECT_TRUE(settings.isEnabled() && misbehave.isEnabled() && untrapped.isEnabled() && associate.isEnabled());
  settings.trigger();
  EXPECT_TRUE(commands.settings_window().isVisible());
  // The settings window is parented to the main window given to InfraCommands.
  EXPECT_EQ(commands.settings_window().parentWidget(), &main_window);
  misbehave.trigger();
  ASSERT_NE(installer.window(), nullptr);
  EXPECT_TRUE(installer.window()->isVisible());
}

}  // namespace
}  // namespace runora
