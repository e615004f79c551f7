#pragma once
// DAV_error_form: the error report window. One instance for the program, made on the first
// failure and then only hidden and shown; it stays above the other windows. From it the operator
// continues, ends the program, appends the report to the error log, prints it, mails it to
// support or copies a picture of the window to the clipboard.
#include <QWidget>

#include <functional>

#include "infra/error_handler.h"

class QLabel;
class QPlainTextEdit;
class QPrinter;
class QProgressBar;
class QPushButton;
class QUrl;

namespace runora {

class DAV_error_form : public QWidget {
  Q_OBJECT
 public:
  explicit DAV_error_form(QWidget* parent = nullptr);

  // Fills and shows the report. A failure while a modal dialog is open shows nothing.
  void DAV_Error_Handler(const FailureRecord& failure);

  // Captions and machine labels; run when the window is made.
  void DAV_Error_Initialize();

  // The buttons' work.
  void Save_Error_Log();
  void Print_Report();
  void Send_Mail();
  void Copy_Form_To_Clipboard();
  void Exit_Program();

  // Prints the report on `printer` (the default printer in Print_Report); false on failure.
  bool print_report_to(QPrinter& printer);

  // Replaceable actions for tests: ending the program and handing a link to the desktop.
  void set_exit_program(std::function<void()> f) { exit_program_ = std::move(f); }
  void set_open_url(std::function<bool(const QUrl&)> f) { open_url_ = std::move(f); }
  // Whether the desktop has a program for mail links; the real one asks xdg-mime.
  void set_mail_program_available(std::function<bool()> f) { mail_program_available_ = std::move(f); }

 private:
  void fill(const FailureRecord& failure);

  QLabel* Label1_ = nullptr;
  QLabel* err_lbl_ = nullptr;
  QLabel* Label_PC_info_ = nullptr;
  QLabel* Label_Windows_version_ = nullptr;
  QPlainTextEdit* Text_error_comments_ = nullptr;
  QProgressBar* ProgressBar1_ = nullptr;
  unsigned generation_ = 0;  // counts reports; a newer one started while events ran wins
  std::function<void()> exit_program_;
  std::function<bool(const QUrl&)> open_url_;
  std::function<bool()> mail_program_available_;
};

}  // namespace runora
