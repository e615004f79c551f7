/*
 * Records each prompt in shown and its kind in kinds, index for index, and answers questions by
 * popping from answers or inputs. OK/Cancel and Yes/No questions draw from one shared answers
 * queue, so a script must list answers in the order the questions are asked. Plain messages
 * consume no answers.
 */
#include "platform/scripted_prompter.h"

#include <algorithm>

namespace runora {

void ScriptedPrompter::message(const std::string& text, const std::string& title, MessageKind kind) {
  shown.push_back({"message", text, title});
  kinds.push_back(kind);
}

Answer ScriptedPrompter::ask_ok_cancel(const std::string& text, const std::string& title) {
  shown.push_back({"ok_cancel", text, title});
  kinds.push_back(MessageKind::Question);
  // An exhausted script gives the negative choice.
  if (answers.empty()) return Answer::Cancel;
  // A scripted answer is returned as it stands, even one that does not fit the question, such as
  // Yes to an OK/Cancel question.
  const Answer a = answers.front();
  answers.pop_front();
  return a;
}

Answer ScriptedPrompter::ask_yes_no(const std::string& text, const std::string& title) {
  shown.push_back({"yes_no", text, title});
  kinds.push_back(MessageKind::Question);
  if (answers.empty()) return Answer::No;
  const Answer a = answers.front();
  answers.pop_front();
  return a;
}

std::optional<std::string> ScriptedPrompter::input(const std::string& prompt, const std::string& title,
                                                   const std::string&) {
  shown.push_back({"input", prompt, title});
  // Inputs are recorded with the Question kind; the initial text is not recorded.
  kinds.push_back(MessageKind::Question);
  if (inputs.empty()) return std::nullopt;
  // A scripted nullopt plays the part of a cancelled input.
  auto v = inputs.front();
  inputs.pop_front();
  return v;
}

std::vector<std::string> ScriptedPrompter::texts() const {
  std::vector<std::string> out;
  out.reserve(shown.size());
  for (const auto& s : shown) out.push_back(s.text);
  return out;
}

bool ScriptedPrompter::saw(const std::string& text) const {
  // Whole-text equality against message and prompt texts; titles are not searched.
  return std::any_of(shown.begin(), shown.end(), [&](const Shown& s) { return s.text == text; });
}

const std::string& ScriptedPrompter::last_text() const {
  // The static empty string lets this return a reference even when nothing has been shown.
  static const std::string none;
  return shown.empty() ? none : shown.back().text;
}

}  // namespace runora
