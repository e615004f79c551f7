#pragma once
// The one way the program talks to the operator in a box: messages, questions, text input, beeps.
// Nothing else shows a message box, so tests can read every text and script every answer.
#include <memory>
#include <optional>
#include <string>

namespace runora {

enum class MessageKind { Information, Exclamation, Critical, Question };
enum class Answer { Ok, Cancel, Yes, No };

class Prompter {
 public:
  virtual ~Prompter() = default;
  // A message with an OK button only.
  virtual void message(const std::string& text, const std::string& title = {},
                       MessageKind kind = MessageKind::Information) = 0;
  // OK / Cancel question; returns Answer::Ok or Answer::Cancel.
  virtual Answer ask_ok_cancel(const std::string& text, const std::string& title = {}) = 0;
  // Yes / No question; returns Answer::Yes or Answer::No.
  virtual Answer ask_yes_no(const std::string& text, const std::string& title = {}) = 0;
  // A one-line input; nothing when the operator cancels.
  virtual std::optional<std::string> input(const std::string& prompt, const std::string& title = {},
                                           const std::string& initial = {}) = 0;
  virtual void beep() = 0;
  // True while a modal dialog is open: a modeless window cannot be shown then.
  virtual bool modal_dialog_open() const { return false; }
};

// The program-wide prompter. Until the UI installs its own, a prompter that writes messages to
// standard error and answers every question with its negative choice is in place.
Prompter& prompter();
void install_prompter(std::shared_ptr<Prompter> prompter);

}  // namespace runora
