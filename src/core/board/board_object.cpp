/*
 * Each event goes through raise_trapped, which runs the handler and hands any std::exception it
 * throws to report_failure under the board-object location and the event's routine name. An unset
 * handler is skipped.
 */
#include "board/board_object.h"

#include <exception>

#include "infra/error_handler.h"
#include "infra/error_locations.h"

namespace runora {
namespace {


template <class Call>
void raise_trapped(std::string_view routine, Call&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    report_failure(kBoardObject, routine, e);
  }
}

}  // namespace

void BoardObject::raise_attach() {
  if (handlers_.attach) raise_trapped("OnAttach", handlers_.attach);
}

void BoardObject::raise_detach() {
  if (handlers_.detach) raise_trapped("OnDetach", handlers_.detach);
}

void BoardObject::raise_input_change(std::int32_t index, bool new_state) {
  // The lambda captures by reference, which is enough because raise_trapped calls it at once.
  if (handlers_.input_change) raise_trapped("OnInputChange", [&] { handlers_.input_change(index, new_state); });
}

}  // namespace runora
