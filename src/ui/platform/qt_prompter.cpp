/*
 * Implements the prompter with modal Qt dialogs parented to the active window. An empty title
 * falls back to "Runora HDMI", and each answer is reduced to the core's Answer values or an
 * optional string.
 */
#include "platform/qt_prompter.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace runora {
namespace {

QString caption(const std::string& title) {
  return title.empty() ? QStringLiteral("Runora HDMI") : QString::fromStdString(title);
}

QMessageBox::Icon icon_of(MessageKind kind) {
  switch (kind) {
    case MessageKind::Information: return QMessageBox::Information;
    case MessageKind::Exclamation: return QMessageBox::Warning;
    case MessageKind::Critical: return QMessageBox::Critical;
    case MessageKind::Question: return QMessageBox::Question;
  }
  // Reached only when kind holds a value outside the four listed enumerators.
  return QMessageBox::NoIcon;
}

}  // namespace

void QtPrompter::message(const std::string& text, const std::string& title, MessageKind kind) {
  QMessageBox box(icon_of(kind), caption(title), QString::fromStdString(text), QMessageBox::Ok,
                  QApplication::activeWindow());
  box.exec();
}

Answer QtPrompter::ask_ok_cancel(const std::string& text, const std::string& title) {
  // Any result but Ok, including closing the box, maps to Cancel; Cancel is also the default
  // button.
  const auto b = QMessageBox::question(QApplication::activeWindow(), caption(title), QString::fromStdString(text),
                                       QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
  return b == QMessageBox::Ok ? Answer::Ok : Answer::Cancel;
}

Answer QtPrompter::ask_yes_no(const std::string& text, const std::string& title) {
  // Likewise, No is the default button, and any result other than Yes gives No.
  const auto b = QMessageBox::question(QApplication::activeWindow(), caption(title), QString::fromStdString(text),
                                       QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
  return b == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

std::optional<std::string> QtPrompter::input(const std::string& prompt, const std::string& title,
                                             const std::string& initial) {
  bool ok = false;
  const QString v = QInputDialog::getText(QApplication::activeWindow(), caption(title), QString::fromStdString(prompt),
                                          QLineEdit::Normal, QString::fromStdString(initial), &ok);
  // ok is false when the dialog was cancelled, which gives nullopt. An accepted empty text gives
  // an empty string, not nullopt.
  if (!ok) return std::nullopt;
  return v.toStdString();
}

void QtPrompter::beep() { QApplication::beep(); }

// True while any modal dialog is open, not only the ones made here.
bool QtPrompter::modal_dialog_open() const { return QApplication::activeModalWidget() != nullptr; }

}  // namespace runora
