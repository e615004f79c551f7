#pragma once
// The debug text window: one text field the debug reports ("File properties", "Picture size")
// are written into. Made on first use as a window of the main window.
#include <QWidget>

#include <string>

class QPlainTextEdit;

namespace runora {

class Form_debug_text final : public QWidget {
  Q_OBJECT
 public:
  explicit Form_debug_text(QWidget* owner);
  void set_text(const std::string& text);
  std::string text() const;

 private:
  QPlainTextEdit* text_ = nullptr;
};

// Puts text into the debug window of `main_window` (made when missing) and shows it.
Form_debug_text& show_debug_text(QWidget* main_window, const std::string& text);

}  // namespace runora
