/*
 * Creates a window that is a child of the main window but flagged Qt::Window, so it opens as a
 * separate window, holding one plain-text field for debug reports. show_debug_text looks for an
 * existing window among the main window's direct children by the object name set in the
 * constructor, and creates one only when none is found. Each report therefore replaces the text in
 * the same window.
 */
#include "main_window/review/debug_text_window.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace runora {

Form_debug_text::Form_debug_text(QWidget* owner) : QWidget(owner, Qt::Window) {
  setObjectName(QStringLiteral("Form_debug_text"));
  setWindowTitle(QStringLiteral("Debug"));
  auto* layout = new QVBoxLayout(this);
  text_ = new QPlainTextEdit(this);
  text_->setObjectName(QStringLiteral("Text_debug"));
  // The reports line their columns up with blanks.
  text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  layout->addWidget(text_);
  resize(640, 420);
}

void Form_debug_text::set_text(const std::string& text) { text_->setPlainText(QString::fromStdString(text)); }

std::string Form_debug_text::text() const { return text_->toPlainText().toStdString(); }

Form_debug_text& show_debug_text(QWidget* main_window, const std::string& text) {
  // The search depends on the object name set in the constructor; renaming either side would
  // create a new window for every report.
  auto* window = main_window->findChild<Form_debug_text*>(QStringLiteral("Form_debug_text"), Qt::FindDirectChildrenOnly);
  if (window == nullptr) window = new Form_debug_text(main_window);
  window->set_text(text);
  window->show();
  return *window;
}

}  // namespace runora
