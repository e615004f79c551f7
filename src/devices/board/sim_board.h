#pragma once
// The track simulator's board: inputs and outputs are the simulator's contacts, and every change is
// raised as an event on the user-interface thread through its event queue, never from inside the
// call that caused it. While open, a 5 ms timer brings the contacts the race drives up to the clock.
#include <cstdint>
#include <functional>
#include <memory>

#include "board/board_object.h"
#include "sim/track_observer.h"
#include "sim/track_simulator.h"

class QObject;
class QTimer;

namespace runora {

class SimBoard final : public BoardObject, private TrackObserver {
 public:
  static constexpr int kPollMs = 5;

  explicit SimBoard(TrackSimulator& track);
  ~SimBoard() override;

  std::string library_version() const override;
  void open(std::int32_t serial) override;
  bool is_attached() const override { return attached_; }
  std::int32_t serial_number() const override;
  std::string device_name() const override;
  std::string label() const override;
  std::int32_t input_count() const override { return TrackSimulator::kInputs; }
  std::int32_t output_count() const override { return TrackSimulator::kOutputs; }
  bool input_state(std::int32_t index) const override;
  bool output_state(std::int32_t index) const override;
  void set_output_state(std::int32_t index, bool on) override;

  // The timer's work: moves the race's contacts to the present timer value. Tests that step a test
  // clock call it themselves.
  void poll();

 private:
  void input_changed(int index, bool closed) override;
  void board_connection_changed(bool connected) override;
  void post(std::function<void()> event);
  void require_attached() const;
  bool wanted_board() const;

  TrackSimulator& track_;
  bool opened_ = false;
  bool attached_ = false;
  std::int32_t wanted_serial_ = 0;
  std::unique_ptr<QObject> context_;  // owns the timer; queued events die with it
  QTimer* poll_timer_ = nullptr;
};

}  // namespace runora
