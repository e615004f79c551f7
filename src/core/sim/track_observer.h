#pragma once
// Told by the track simulator about everything its board would see: contacts opening and closing,
// the lamp output, and the board being plugged in or pulled out. Called on the thread that changed
// the simulator (the user-interface thread), at the moment of the change.
namespace runora {

class TrackObserver {
 public:
  virtual ~TrackObserver() = default;
  virtual void input_changed(int /*index*/, bool /*closed*/) {}
  virtual void output_changed(int /*index*/, bool /*on*/) {}
  virtual void board_connection_changed(bool /*connected*/) {}
};

}  // namespace runora
