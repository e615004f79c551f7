/*
 * Wraps the vendor library's interface-kit handle as a board object. The constructor creates the
 * handle and a VendorBoardRelay. open() registers the relay's static callbacks, with the relay as
 * user data, and then opens the device. The library calls those callbacks on its own threads, and
 * the relay queues each one on context_, so attached(), detached() and input_changed() run on the
 * thread owning context_. The destructor cuts the relay, clears the handlers, closes and deletes
 * the handle, and then destroys context_ together with any calls still queued.
 */
#include "board/vendor_board.h"

#include <QMetaObject>
#include <QObject>

#include <mutex>

#include "board/board_library.h"
#include "infra/error_handler.h"
#include "infra/error_locations.h"
#include "infra/failure.h"

namespace runora {
namespace {
}  // namespace

// Carries the library's calls from its threads to the user-interface thread. The board cuts the
// relay loose (under the lock) before it goes, so a call arriving late finds nobody and is dropped.
class VendorBoardRelay {
 public:
  VendorBoardRelay(VendorBoard* board, QObject* context) : board_(board), context_(context) {}

  template <class Call>
  void post(Call call) {
    // The lock makes checking context_ and queueing the call one step against cut(). Once cut()
    // has returned, no new call is queued.
    const std::lock_guard lock(mutex_);
    if (!context_) return;
    VendorBoard* board = board_;
    // The call is captured by value because it runs later, after the library's callback has
    // returned.
    QMetaObject::invokeMethod(context_, [board, call] { call(*board); }, Qt::QueuedConnection);
  }

  void cut() {
    const std::lock_guard lock(mutex_);
    context_ = nullptr;
  }

  // user is the relay pointer that open() passed with the handler.
  static int on_attach(Phidget21Library::Handle, void* user) {
    static_cast<VendorBoardRelay*>(user)->post([](VendorBoard& b) { b.attached(); });
    return 0;
  }
  static int on_detach(Phidget21Library::Handle, void* user) {
    static_cast<VendorBoardRelay*>(user)->post([](VendorBoard& b) { b.detached(); });
    return 0;
  }
  static int on_input_change(Phidget21Library::Handle, void* user, int index, int state) {
    // Any nonzero state counts as on.
    const bool on = state != 0;
    static_cast<VendorBoardRelay*>(user)->post([index, on](VendorBoard& b) { b.input_changed(index, on); });
    return 0;
  }

 private:
  std::mutex mutex_;
  VendorBoard* board_;
  QObject* context_;
};

VendorBoard::VendorBoard(std::shared_ptr<const Phidget21Library> library)
    : library_(std::move(library)), context_(std::make_unique<QObject>()) {
  // The null check comes first, so problem() is never called through a null pointer.
  if (!library_ || !library_->available()) {
    throw Failure(BoardLibrary::kCannotCreateObject,
                  library_ ? library_->problem() : std::string("The board library is not loaded"));
  }
  // A failure here throws with the library's own text for the result code.
  const int result = library_->interface_kit_create(&handle_);
  if (result != Phidget21Library::kOk || !handle_) {
    throw Failure(BoardLibrary::kCannotCreateObject,
                  "The board library could not create a board object: " + library_->error_text(result));
  }
  // The relay is made last, once the handle exists, and points at this board and its context.
  relay_ = std::make_shared<VendorBoardRelay>(this, context_.get());
}

VendorBoard::~VendorBoard() {
  // The relay is cut first, so callbacks that arrive while the handlers are being cleared are
  // dropped.
  relay_->cut();
  // Closing waits for the library's threads, so no call can reach the relay after this.
  library_->set_on_attach(handle_, nullptr, nullptr);
  library_->set_on_detach(handle_, nullptr, nullptr);
  library_->set_on_input_change(handle_, nullptr, nullptr);
  // Only a successful open() set opened_. If open() threw partway, the handlers set so far are
  // still cleared above.
  if (opened_) library_->close(handle_);
  library_->remove(handle_);
  // Destroying the context drops calls still queued for this board before its other members go.
  context_.reset();
}

std::string VendorBoard::library_version() const {
  return std::string(kBoardLibraryVersionTexts) + " - vendor library " + library_->file() + ": " +
         library_->version_text();
}

void VendorBoard::check(int result, const char* what) const {
  if (result != Phidget21Library::kOk) {
    throw Failure(failure_number::io_error, std::string("Board ") + what + " failed: " + library_->error_text(result));
  }
}

void VendorBoard::open(std::int32_t serial) {
  // A second open is ignored, including its serial.
  if (opened_) return;
  // The relay, not the board, is the user data, so a late callback reaches an object whose cut
  // state decides whether anything runs.
  void* user = relay_.get();
  // The handlers are registered before the device is opened, so an attach right after opening is
  // not missed.
  check(library_->set_on_attach(handle_, &VendorBoardRelay::on_attach, user), "attach handler");
  check(library_->set_on_detach(handle_, &VendorBoardRelay::on_detach, user), "detach handler");
  check(library_->set_on_input_change(handle_, &VendorBoardRelay::on_input_change, user), "input handler");
  // The library's "any board" is -1; ours is 0.
  check(library_->open(handle_, serial == 0 ? -1 : serial), "open");
  opened_ = true;
}

std::int32_t VendorBoard::checked_count(Phidget21Library::GetInt get, const char* what) const {
  int count = 0;
  // A failed read yields 0 lines. A reported count outside 0 to kMaxLines throws instead; for
  // example, 65 gives "The board reports 65 inputs".
  if (get(handle_, &count) != Phidget21Library::kOk) return 0;
  if (count < 0 || count > kMaxLines) {
    throw Failure(failure_number::io_error, std::string("The board reports ") + std::to_string(count) + " " + what);
  }
  return count;
}

void VendorBoard::attached() {
  // A duplicate attach is ignored and keeps the existing counts and states.
  if (attached_) return;
  try {
    inputs_ = checked_count(library_->get_input_count, "inputs");
    outputs_ = checked_count(library_->get_output_count, "outputs");
  } catch (const Failure& e) {
    // A board that cannot say what it has is not taken as attached.
    report_failure(kVendorBoard, "OnAttach", e);
    return;
  }
  // Every input starts unknown, so the burst of reports after the attach is stored without raising
  // anything.
  input_known_.assign(static_cast<std::size_t>(inputs_), false);
  input_on_.assign(static_cast<std::size_t>(inputs_), false);
  attached_ = true;
  raise_attach();
}

void VendorBoard::detached() {
  if (!attached_) return;
  attached_ = false;
  // The size is kept and all inputs become unknown again, so the burst after a re-attach is
  // absorbed as well.
  input_known_.assign(input_known_.size(), false);
  raise_detach();
}

void VendorBoard::input_changed(std::int32_t index, bool state) {
  // Reports queued before a detach, or for an input the board does not have, mean nothing now.
  if (!attached_ || index < 0 || index >= inputs_) return;
  const auto i = static_cast<std::size_t>(index);
  // The first report for an input only records its state.
  if (!input_known_[i]) {
    input_known_[i] = true;
    input_on_[i] = state;
    return;
  }
  // A report that repeats the current state is dropped; only real changes are raised.
  if (input_on_[i] == state) return;
  input_on_[i] = state;
  raise_input_change(index, state);
}

void VendorBoard::require_attached() const {
  if (!attached_) throw Failure(failure_number::io_error, "The board is not attached");
}

std::int32_t VendorBoard::serial_number() const {
  require_attached();
  int serial = 0;
  check(library_->get_serial_number(handle_, &serial), "serial number");
  return serial;
}

std::string VendorBoard::device_name() const {
  require_attached();
  const char* text = nullptr;
  check(library_->get_device_name(handle_, &text), "device name");
  return library_text(text);
}

std::string VendorBoard::label() const {
  require_attached();
  const char* text = nullptr;
  check(library_->get_device_label(handle_, &text), "label");
  return library_text(text);
}

std::int32_t VendorBoard::input_count() const {
  require_attached();
  return inputs_;
}

std::int32_t VendorBoard::output_count() const {
  require_attached();
  return outputs_;
}

namespace {
void check_index(std::int32_t index, std::int32_t count) {
  // The valid range is 0 to count minus 1. With 8 outputs, 8 throws out_of_range.
  if (index < 0 || index >= count) {
    throw Failure(failure_number::out_of_range, "Board index " + std::to_string(index) + " does not exist");
  }
}
}  // namespace

bool VendorBoard::input_state(std::int32_t index) const {
  require_attached();
  check_index(index, inputs_);
  const auto i = static_cast<std::size_t>(index);
  // The state the events told, so a handler reads what it was told; the library's own until then.
  if (input_known_[i]) return input_on_[i];
  int state = 0;
  check(library_->get_input_state(handle_, index, &state), "input read");
  // Any nonzero state reads as on.
  return state != 0;
}

bool VendorBoard::output_state(std::int32_t index) const {
  require_attached();
  check_index(index, outputs_);
  int state = 0;
  check(library_->get_output_state(handle_, index, &state), "output read");
  return state != 0;
}

void VendorBoard::set_output_state(std::int32_t index, bool on) {
  require_attached();
  check_index(index, outputs_);
  // The bool is passed as 1 or 0.
  check(library_->set_output_state(handle_, index, on ? 1 : 0), "output write");
}

}  // namespace runora
