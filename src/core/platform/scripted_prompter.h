#pragma once
// A prompter for tests: records every text it is shown and answers from a script.
#include <deque>
#include <string>
#include <vector>

#include "platform/prompter.h"

namespace runora {

class ScriptedPrompter final : public Prompter {
 public:
  struct Shown {
    std::string kind;  // "message", "ok_cancel", "yes_no", "input"
    std::string text;
    std::string title;
  };

  void message(const std::string& text, const std::string& title, MessageKind kind) override;
  Answer ask_ok_cancel(const std::string& text, const std::string& title) override;
  Answer ask_yes_no(const std::string& text, const std::string& title) override;
  std::optional<std::string> input(const std::string& prompt, const std::string& title,
                                   const std::string& initial) override;
  void beep() override { ++beeps; }
  bool modal_dialog_open() const override { return modal_open; }

  // Answers for the next questions, in order; an empty script answers Cancel / No / nothing.
  std::deque<Answer> answers;
  std::deque<std::optional<std::string>> inputs;

  std::vector<Shown> shown;
  std::vector<MessageKind> kinds;
  int beeps = 0;
  bool modal_open = false;

  // Texts of every message, question and input prompt shown so far.
  std::vector<std::string> texts() const;
  bool saw(const std::string& text) const;
  const std::string& last_text() const;
};

}  // namespace runora
