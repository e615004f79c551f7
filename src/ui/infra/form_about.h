#pragma once
// Form_about, the Help menu's "About": the program, its version and build date, the libraries it
// runs on with their versions, and the machine as the error report describes it, with a button
// that copies all of it to the clipboard for a support call.
#include <QWidget>

#include <string>

class QAction;
class QPlainTextEdit;

namespace runora {

// Everything the window shows, gathered now: the start-up's machine description is reused, not
// gathered again.
std::string current_about_text();

class Form_about : public QWidget {
  Q_OBJECT
 public:
  explicit Form_about(QWidget* owner = nullptr);

  // Fills the text again (the free memory and board may have changed) and shows the window.
  void show_about();
  // "Copy to clipboard": the whole text as plain text.
  void Command_copy_Click();
  QString text() const;

 private:
  QPlainTextEdit* Text_about_ = nullptr;
};

// Enables Help / About and opens the one About window of `main_window` from it.
void connect_about_command(QAction* about, QWidget* main_window);

}  // namespace runora
