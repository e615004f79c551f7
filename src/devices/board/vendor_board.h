#pragma once
// The board object over the vendor's C library. The library calls back on threads of its own; each
// call is copied and queued to the user-interface thread, where attach, detach and input changes
// are raised in the order they happened. After an attach the library reports every input once:
// that burst is the board's starting state, not a row of changes, so it raises nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board/board_object.h"
#include "board/phidget21_library.h"

class QObject;

namespace runora {

class VendorBoardRelay;

class VendorBoard final : public BoardObject {
 public:
  // A board's input and output counts beyond this are not believed.
  static constexpr std::int32_t kMaxLines = 64;

  // Throws Failure 429 when the library is not usable or cannot create a board object.
  explicit VendorBoard(std::shared_ptr<const Phidget21Library> library);
  ~VendorBoard() override;

  std::string library_version() const override;
  void open(std::int32_t serial) override;
  bool is_attached() const override { return attached_; }
  std::int32_t serial_number() const override;
  std::string device_name() const override;
  std::string label() const override;
  std::int32_t input_count() const override;
  std::int32_t output_count() const override;
  bool input_state(std::int32_t index) const override;
  bool output_state(std::int32_t index) const override;
  void set_output_state(std::int32_t index, bool on) override;

 private:
  friend class VendorBoardRelay;
  // The queued calls, on the user-interface thread.
  void attached();
  void detached();
  void input_changed(std::int32_t index, bool state);

  void require_attached() const;
  void check(int result, const char* what) const;
  std::int32_t checked_count(Phidget21Library::GetInt get, const char* what) const;

  std::shared_ptr<const Phidget21Library> library_;
  Phidget21Library::Handle handle_ = nullptr;
  std::unique_ptr<QObject> context_;  // queued calls die with it
  std::shared_ptr<VendorBoardRelay> relay_;
  bool opened_ = false;
  bool attached_ = false;
  std::int32_t inputs_ = 0;
  std::int32_t outputs_ = 0;
  // Input states as the events told them; an input is unknown until its first report after attach.
  std::vector<bool> input_known_;
  std::vector<bool> input_on_;
};

}  // namespace runora
