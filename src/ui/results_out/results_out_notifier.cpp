/*
 * Keeps the single program-wide notifier and emits board_status_changed only when the status text
 * actually differs.
 */
#include "results_out/results_out_notifier.h"

namespace runora {

ResultsOutNotifier& ResultsOutNotifier::instance() {
  static ResultsOutNotifier notifier;
  return notifier;
}

void ResultsOutNotifier::set_board_status(const QString& text) {
  if (text == board_status_) return;
  board_status_ = text;
  emit board_status_changed(text);
}

}  // namespace runora
