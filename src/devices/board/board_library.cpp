/*
 * Keeps the board backends by name and builds a board object from the chosen one. The program-wide
 * library is built once, with the simulator registered first and the device backends added after
 * it.
 */
#include "board/board_library.h"

#include <algorithm>

#include "board/board_backend_choice.h"
#include "board/sim_board.h"
#include "infra/failure.h"
#include "sim/shared_track_simulator.h"

namespace runora {

void BoardLibrary::add_backend(BoardBackend backend) {
  const auto same = std::find_if(backends_.begin(), backends_.end(),
                                 [&](const BoardBackend& b) { return b.name == backend.name; });
  // Replacing in place keeps the backend's position, so backend_names() keeps the order of first
  // registration.
  if (same != backends_.end()) {
    *same = std::move(backend);
  } else {
    backends_.push_back(std::move(backend));
  }
}

std::vector<std::string> BoardLibrary::backend_names() const {
  std::vector<std::string> names;
  for (const BoardBackend& b : backends_) names.push_back(b.name);
  return names;
}

std::unique_ptr<BoardObject> BoardLibrary::create_board_object() const {
  const auto found = std::find_if(backends_.begin(), backends_.end(),
                                  [&](const BoardBackend& b) { return b.name == chosen_; });
  // A backend without an availability test counts as available; one without a create function
  // counts as not installed.
  if (found == backends_.end() || !found->create || (found->available && !found->available())) {
    throw Failure(kCannotCreateObject, "Board library \"" + chosen_ + "\" is not installed");
  }
  std::unique_ptr<BoardObject> board = found->create();
  // A create function that hands back null is reported apart from one that is unavailable, with
  // the same failure number.
  if (!board) throw Failure(kCannotCreateObject, "Board library \"" + chosen_ + "\" could not create a board object");
  return board;
}

BoardLibrary& board_library() {
  // The static is initialised on the first call only, so add_device_backends() runs once; "sim"
  // stays chosen because chosen_ starts with that name.
  static BoardLibrary library = [] {
    BoardLibrary l;
    l.add_backend({"sim", [] { return true; },
                   [] { return std::unique_ptr<BoardObject>(std::make_unique<SimBoard>(shared_track_simulator())); }});
    add_device_backends(l);
    return l;
  }();
  return library;
}

}  // namespace runora
