#pragma once
// The board as Linux GPIO lines (libgpiod): board inputs are lines at configured offsets, the lamp
// (output 0) is one more line. Edge events are watched from the event loop; a line whose chip
// cannot report edges is polled instead. There is no serial number: it reads as 0.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board/board_object.h"
#include "board/gpio_board_config.h"
#include "board/gpio_event_stream.h"

class QObject;
class QTimer;
struct gpiod_chip;
struct gpiod_line;

namespace runora {

class GpioBoard final : public BoardObject {
 public:
  static constexpr int kPollMs = 5;

  explicit GpioBoard(GpioBoardConfig config);
  ~GpioBoard() override;

  std::string library_version() const override;
  // Opens the chip and requests the lines; throws Failure 57 with the reason when that fails. The
  // attach event follows from the event loop.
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

  // How many inputs are polled because their chip gives no edge events.
  std::size_t polled_inputs() const;
  // The poll timer's work.
  void poll();

 private:
  struct Input {
    gpiod_line* line = nullptr;
    std::unique_ptr<GpioEventStream> events;  // none when polled
    bool on = false;
  };

  void release();
  void attach();
  void lose_board(const std::string& reason);
  void edges_ready(std::size_t index);
  void set_input(std::size_t index, bool on);
  void require_attached() const;

  GpioBoardConfig config_;
  gpiod_chip* chip_ = nullptr;
  std::vector<Input> inputs_;
  gpiod_line* lamp_ = nullptr;
  bool lamp_on_ = false;
  bool attached_ = false;
  std::unique_ptr<QObject> context_;  // owns notifiers and the poll timer; queued events die with it
  QTimer* poll_timer_ = nullptr;
};

}  // namespace runora
