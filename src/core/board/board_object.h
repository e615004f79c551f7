#pragma once
// A digital input/output board as the start-switch code uses it: the library's version text, open,
// attached state, serial number, name and label, the digital inputs, the digital outputs, and the
// attach, detach and input-change events, which arrive on the user-interface thread between other
// events. Backends (the track simulator's board, the vendor's library, GPIO lines) implement it.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace runora {

// The start-up check accepts a board library only when its version text holds both of these; every
// backend's text starts with them and then names the backend itself.
inline constexpr std::string_view kBoardLibraryVersionTexts = "Phidget COM Library 2.1.8, Phidget21 - Version 2.1.8";

struct BoardEventHandlers {
  std::function<void()> attach;
  std::function<void()> detach;
  std::function<void(std::int32_t index, bool new_state)> input_change;
};

class BoardObject {
 public:
  BoardObject() = default;
  BoardObject(const BoardObject&) = delete;
  BoardObject& operator=(const BoardObject&) = delete;
  virtual ~BoardObject() = default;

  virtual std::string library_version() const = 0;
  // Starts looking for the board with that serial number, 0 meaning whichever board is found first.
  // From then on attach, detach and input changes are raised as events; the attach event comes
  // once the board is there (at once for a board already plugged in, but never inside open()).
  virtual void open(std::int32_t serial) = 0;
  virtual bool is_attached() const = 0;
  // The reads and writes below need an attached board and throw Failure 57 otherwise; an index the
  // board does not have throws Failure 9.
  virtual std::int32_t serial_number() const = 0;
  virtual std::string device_name() const = 0;
  virtual std::string label() const = 0;
  virtual std::int32_t input_count() const = 0;
  virtual std::int32_t output_count() const = 0;
  virtual bool input_state(std::int32_t index) const = 0;
  virtual bool output_state(std::int32_t index) const = 0;
  virtual void set_output_state(std::int32_t index, bool on) = 0;

  // The handlers the events go to; missing handlers are skipped.
  void set_event_handlers(BoardEventHandlers handlers) { handlers_ = std::move(handlers); }

 protected:
  // For backends: raise one event. A failure escaping a handler is handed to the error handler
  // here, so it never unwinds through the event loop.
  void raise_attach();
  void raise_detach();
  void raise_input_change(std::int32_t index, bool new_state);

 private:
  BoardEventHandlers handlers_;
};

}  // namespace runora
