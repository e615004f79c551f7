/*
 * Plays a board for tests. Reads and writes need an attached board and an existing index, and
 * every output write is recorded in order. Attach, detach and input changes raise an event only
 * when the state really changes.
 */
#include "board/fake_board_object.h"

#include "infra/failure.h"

namespace runora {

// Valid indexes run from 0 to count - 1, so with 8 inputs both -1 and 8 throw the out-of-range
// failure.
void FakeBoardObject::check_index(std::int32_t index, std::int32_t count) {
  if (index < 0 || index >= count) {
    throw Failure(failure_number::out_of_range, "Board index " + std::to_string(index) + " does not exist");
  }
}

void FakeBoardObject::require_attached() const {
  if (!attached_) throw Failure(failure_number::io_error, "The board is not attached");
}

// Only records the call; the board attaches when the test calls attach(), so no event is ever
// raised inside open().
void FakeBoardObject::open(std::int32_t serial) {
  opened_ = true;
  opened_with_ = serial;
}

std::int32_t FakeBoardObject::serial_number() const {
  require_attached();
  return serial_;
}

std::string FakeBoardObject::device_name() const {
  require_attached();
  return "Test board 8/8/8";
}

std::string FakeBoardObject::label() const {
  require_attached();
  return "Test";
}

bool FakeBoardObject::input_state(std::int32_t index) const {
  require_attached();
  check_index(index, kInputs);
  return inputs_[index];
}

bool FakeBoardObject::output_state(std::int32_t index) const {
  require_attached();
  check_index(index, kOutputs);
  return outputs_[index];
}

void FakeBoardObject::set_output_state(std::int32_t index, bool on) {
  require_attached();
  check_index(index, kOutputs);
  outputs_[index] = on;
  output_writes_.emplace_back(index, on);
}

void FakeBoardObject::attach() {
  // Attaching before open() or a second time does nothing, so each attachment raises one attach
  // event.
  if (!opened_ || attached_) return;
  attached_ = true;
  raise_attach();
}

void FakeBoardObject::detach() {
  if (!attached_) return;
  attached_ = false;
  raise_detach();
}

void FakeBoardObject::change_input(std::int32_t index, bool state) {
  check_index(index, kInputs);
  // An unchanged state raises nothing. A changed state is stored even while detached, but it is
  // reported only while attached.
  if (inputs_[index] == state) return;
  inputs_[index] = state;
  if (attached_) raise_input_change(index, state);
}

void FakeBoardObject::set_input_quietly(std::int32_t index, bool state) {
  check_index(index, kInputs);
  inputs_[index] = state;
}

}  // namespace runora
