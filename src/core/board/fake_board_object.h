#pragma once
// A board object for tests of the start-switch code: the test plays the board, raising attach,
// detach and input changes at once (as the event queue would deliver them), and reads back what
// the code wrote to the outputs. The version text can be set to try the start-up check.
#include <string>
#include <vector>

#include "board/board_object.h"

namespace runora {

class FakeBoardObject final : public BoardObject {
 public:
  static constexpr std::int32_t kInputs = 8;
  static constexpr std::int32_t kOutputs = 8;

  std::string library_version() const override { return version_; }
  void open(std::int32_t serial) override;
  bool is_attached() const override { return attached_; }
  std::int32_t serial_number() const override;
  std::string device_name() const override;
  std::string label() const override;
  std::int32_t input_count() const override { return kInputs; }
  std::int32_t output_count() const override { return kOutputs; }
  bool input_state(std::int32_t index) const override;
  bool output_state(std::int32_t index) const override;
  void set_output_state(std::int32_t index, bool on) override;

  // Playing the board.
  void set_version(std::string text) { version_ = std::move(text); }
  void set_serial(std::int32_t serial) { serial_ = serial; }
  void attach();
  void detach();
  // Sets the input and raises the change (only when attached and the state really changes).
  void change_input(std::int32_t index, bool state);
  // Sets the input without an event, as a contact that moved while nobody listened.
  void set_input_quietly(std::int32_t index, bool state);

  bool opened() const { return opened_; }
  std::int32_t opened_with() const { return opened_with_; }
  // Every write to an output, in order: {index, state}.
  const std::vector<std::pair<std::int32_t, bool>>& output_writes() const { return output_writes_; }

 private:
  void require_attached() const;
  static void check_index(std::int32_t index, std::int32_t count);

  std::string version_ = std::string(kBoardLibraryVersionTexts) + " - test board";
  std::int32_t serial_ = 12345;
  bool opened_ = false;
  std::int32_t opened_with_ = -1;
  bool attached_ = false;
  bool inputs_[kInputs] = {};
  bool outputs_[kOutputs] = {};
  std::vector<std::pair<std::int32_t, bool>> output_writes_;
};

}  // namespace runora
