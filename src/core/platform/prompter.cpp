/*
 * Holds the program-wide Prompter in a shared pointer that prompter() dereferences. The default
 * prompter writes each text to standard error and declines every question.
 */
#include "platform/prompter.h"

#include <iostream>

namespace runora {
namespace {

// Used by command-line tools and before the UI is up: says what it would show, never blocks.
class StderrPrompter final : public Prompter {
 public:
  void message(const std::string& text, const std::string& title, MessageKind) override {
    // The title gets a ": " suffix only when it is not empty.
    std::cerr << (title.empty() ? std::string() : title + ": ") << text << '\n';
  }
  Answer ask_ok_cancel(const std::string& text, const std::string& title) override {
    message(text, title, MessageKind::Question);
    // Questions are still printed, then answered Cancel (and No below), so a tool without an
    // operator never proceeds on a question.
    return Answer::Cancel;
  }
  Answer ask_yes_no(const std::string& text, const std::string& title) override {
    message(text, title, MessageKind::Question);
    return Answer::No;
  }
  std::optional<std::string> input(const std::string&, const std::string&, const std::string&) override {
    return std::nullopt;
  }
  void beep() override {}
};

std::shared_ptr<Prompter>& current() {
  // Created on first use, so prompter() works before any install_prompter call.
  static std::shared_ptr<Prompter> p = std::make_shared<StderrPrompter>();
  return p;
}

}  // namespace

Prompter& prompter() { return *current(); }

void install_prompter(std::shared_ptr<Prompter> p) {
  // A null pointer restores the default, so prompter() always has an object to return.
  current() = p ? std::move(p) : std::make_shared<StderrPrompter>();
}

}  // namespace runora
