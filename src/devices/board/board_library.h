#pragma once
// The board library: knows the backends that can stand for the input/output board and creates the
// board object of the chosen one. The track simulator's board is the default; the vendor's library
// and GPIO lines are further backends that register here with a test of whether they can work on
// this machine.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/board_object.h"

namespace runora {

struct BoardBackend {
  std::string name;                                      // "sim", ...
  std::function<bool()> available;                       // can it work here (library installed ...)
  std::function<std::unique_ptr<BoardObject>()> create;  // a new, unopened board object
};

class BoardLibrary {
 public:
  static constexpr int kCannotCreateObject = 429;

  // A backend of the same name replaces the earlier one.
  void add_backend(BoardBackend backend);
  std::vector<std::string> backend_names() const;
  // Which backend create_board_object() uses.
  void choose(std::string name) { chosen_ = std::move(name); }
  const std::string& chosen() const { return chosen_; }
  // A new board object of the chosen backend. Throws Failure 429 when that backend is unknown or
  // cannot work here, as creating the object of a library that is not installed fails.
  std::unique_ptr<BoardObject> create_board_object() const;

 private:
  std::vector<BoardBackend> backends_;
  std::string chosen_ = "sim";
};

// The program's board library, with the track simulator's board registered and chosen.
BoardLibrary& board_library();

}  // namespace runora
