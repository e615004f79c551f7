#pragma once
// The desktop prompter: Qt message boxes and input dialogs owned by the active window.
#include "platform/prompter.h"

namespace runora {

class QtPrompter final : public Prompter {
 public:
  void message(const std::string& text, const std::string& title, MessageKind kind) override;
  Answer ask_ok_cancel(const std::string& text, const std::string& title) override;
  Answer ask_yes_no(const std::string& text, const std::string& title) override;
  std::optional<std::string> input(const std::string& prompt, const std::string& title,
                                   const std::string& initial) override;
  void beep() override;
  bool modal_dialog_open() const override;
};

}  // namespace runora
