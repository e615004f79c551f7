/*
 * Drives the board through Linux GPIO lines with libgpiod. open() opens the chip, requests each
 * wired input for edge events or, failing that, for plain reads polled every kPollMs, and requests
 * the lamp as an output. attach() then runs from the event loop, reads the starting levels and
 * raises the attach event. Edge wake-ups and the poll timer both feed set_input(), which raises an
 * input change only when a level differs. A failed read or a closed event stream detaches the
 * board; context_ owns the Qt notifiers and the timer.
 */
#include "board/gpio_board.h"

#include <gpiod.h>

#include <QMetaObject>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstring>

#include "infra/failure.h"
#include "infra/trace.h"

namespace runora {
namespace {

// The consumer label libgpiod records on every line this board requests.
constexpr const char* kConsumer = "runora";

void check_index(std::int32_t index, std::size_t count) {
  if (index < 0 || static_cast<std::size_t>(index) >= count) {
    throw Failure(failure_number::out_of_range, "Board index " + std::to_string(index) + " does not exist");
  }
}

}  // namespace

GpioBoard::GpioBoard(GpioBoardConfig config) : config_(std::move(config)), context_(std::make_unique<QObject>()) {
  // One Input per configured entry, unwired ones included, so board input indices follow the
  // configured order even where a line is skipped.
  inputs_.resize(config_.input_lines.size());
  // The timer is a child of context_, so resetting context_ deletes it.
  poll_timer_ = new QTimer(context_.get());
  poll_timer_->setInterval(kPollMs);
  QObject::connect(poll_timer_, &QTimer::timeout, context_.get(), [this] { poll(); });
}

GpioBoard::~GpioBoard() {
  context_.reset();  // notifiers go before the descriptors they watch
  release();
}

void GpioBoard::release() {
  for (Input& in : inputs_) {
    // Assigning a fresh Input drops the event stream and clears the level as well as the line
    // pointer.
    if (in.line) gpiod_line_release(in.line);
    in = Input{};
  }
  if (lamp_) gpiod_line_release(lamp_);
  lamp_ = nullptr;
  if (chip_) gpiod_chip_close(chip_);
  chip_ = nullptr;
}

std::string GpioBoard::library_version() const {
  return std::string(kBoardLibraryVersionTexts) + " - Linux GPIO lines through libgpiod " + gpiod_version_string();
}

void GpioBoard::open(std::int32_t) {
  // A second open() while the chip is open does nothing.
  if (chip_) return;
  chip_ = gpiod_chip_open_by_number(config_.chip);
  if (!chip_) {
    throw Failure(failure_number::io_error,
                  "GPIO chip " + std::to_string(config_.chip) + " could not be opened: " + std::strerror(errno));
  }
  // With active_low, libgpiod inverts values, so 1 means the contact is active on the inputs and
  // the lamp alike.
  const int flags = config_.active_low ? GPIOD_LINE_REQUEST_FLAG_ACTIVE_LOW : 0;
  for (std::size_t i = 0; i < inputs_.size(); ++i) {
    const int offset = config_.input_lines[i];
    if (offset == GpioBoardConfig::kNotWired) continue;
    gpiod_line* line = gpiod_chip_get_line(chip_, static_cast<unsigned>(offset));
    // Edge events are tried first; only if that request fails is a plain input request tried on
    // the same line.
    const bool edges = line && gpiod_line_request_both_edges_events_flags(line, kConsumer, flags) == 0;
    // A chip without edge interrupts: the line is read by the poll timer.
    const bool got = edges || (line && gpiod_line_request_input_flags(line, kConsumer, flags) == 0);
    if (!got) {
      // errno is copied before release(), whose cleanup calls could change it.
      const std::string reason = std::strerror(errno);
      // Lines already requested are handed back, so a failed open leaves no line held.
      release();
      throw Failure(failure_number::io_error, "GPIO line " + std::to_string(offset) + " of chip " +
                                                  std::to_string(config_.chip) + " could not be requested: " + reason);
    }
    inputs_[i].line = line;
    if (!edges) continue;
    const int fd = gpiod_line_event_get_fd(line);
    inputs_[i].events = std::make_unique<GpioEventStream>(fd);
    // The notifier is parented to context_, so the destructor removes it before release() closes
    // the descriptor; the captured index routes each wake-up to its input.
    auto* notifier = new QSocketNotifier(static_cast<qintptr>(fd), QSocketNotifier::Read, context_.get());
    QObject::connect(notifier, &QSocketNotifier::activated, context_.get(), [this, i] { edges_ready(i); });
  }
  if (config_.lamp_line != GpioBoardConfig::kNotWired) {
    lamp_ = gpiod_chip_get_line(chip_, static_cast<unsigned>(config_.lamp_line));
    // The lamp is requested with value 0, so it starts off.
    if (!lamp_ || gpiod_line_request_output_flags(lamp_, kConsumer, flags, 0) != 0) {
      const std::string reason = std::strerror(errno);
      // lamp_ is cleared first so release() does not release a line whose request failed.
      lamp_ = nullptr;
      release();
      throw Failure(failure_number::io_error, "GPIO lamp line " + std::to_string(config_.lamp_line) +
                                                  " could not be requested: " + reason);
    }
  }
  // Never inside open(): the attach event comes from the event loop.
  QMetaObject::invokeMethod(context_.get(), [this] { attach(); }, Qt::QueuedConnection);
}

void GpioBoard::attach() {
  // A queued attach that arrives after the board is attached, or after release() closed the chip,
  // does nothing.
  if (attached_ || !chip_) return;
  // The lines' levels now are the starting state; edges from here on are changes.
  for (Input& in : inputs_) {
    // A failed read, which is negative, leaves the input off.
    if (in.line) in.on = gpiod_line_get_value(in.line) == 1;
  }
  attached_ = true;
  // The timer runs only while some wired input lacks edge events.
  if (polled_inputs() > 0) poll_timer_->start();
  raise_attach();
}

void GpioBoard::lose_board(const std::string& reason) {
  // Only the first loss is reported; later failures find attached_ false and return.
  if (!attached_) return;
  attached_ = false;
  poll_timer_->stop();
  // Notifiers are disabled rather than deleted, since lose_board() can run from a notifier's own
  // activated slot.
  for (QSocketNotifier* n : context_->findChildren<QSocketNotifier*>()) n->setEnabled(false);
  Trace_Text("*GpioBoard detached: " + reason);
  raise_detach();
}

std::size_t GpioBoard::polled_inputs() const {
  std::size_t n = 0;
  for (const Input& in : inputs_) {
    if (in.line && !in.events) ++n;
  }
  return n;
}

void GpioBoard::set_input(std::size_t index, bool on) {
  // Unchanged levels are dropped, so a poll that sees the same level, or an edge that repeats it,
  // raises nothing.
  if (inputs_[index].on == on) return;
  inputs_[index].on = on;
  raise_input_change(static_cast<std::int32_t>(index), on);
}

void GpioBoard::edges_ready(std::size_t index) {
  // A wake-up after detachment, or for an input without an event stream, is ignored.
  if (!attached_ || !inputs_[index].events) return;
  const GpioEventStream::ReadResult result = inputs_[index].events->read_ready();
  for (const GpioEdge& edge : result.edges) {
    set_input(index, edge.rising);
    // If the input-change event detached the board, the remaining edges are dropped.
    if (!attached_) return;
  }
  // Edges read before the end or the error are delivered first; then the board is lost.
  if (result.ended || result.error != 0) {
    lose_board("GPIO line " + std::to_string(config_.input_lines[index]) + " stopped reporting: " +
               (result.error != 0 ? std::strerror(result.error) : "the line was released"));
  }
}

void GpioBoard::poll() {
  if (!attached_) return;
  for (std::size_t i = 0; i < inputs_.size(); ++i) {
    // Lines with an event stream are left to edges_ready(); unwired entries have no line.
    if (!inputs_[i].line || inputs_[i].events) continue;
    const int value = gpiod_line_get_value(inputs_[i].line);
    // A negative value is a failed read: the first one detaches the board and stops this pass.
    if (value < 0) {
      lose_board("GPIO line " + std::to_string(config_.input_lines[i]) + " cannot be read: " + std::strerror(errno));
      return;
    }
    set_input(i, value == 1);
    // A handler of the input change may have detached the board, so the pass stops there.
    if (!attached_) return;
  }
}

void GpioBoard::require_attached() const {
  if (!attached_) throw Failure(failure_number::io_error, "The board is not attached");
}

// The serial number is always 0 here, yet an attached board is still required.
std::int32_t GpioBoard::serial_number() const {
  require_attached();
  return 0;
}

std::string GpioBoard::device_name() const {
  require_attached();
  return std::string("GPIO ") + gpiod_chip_name(chip_) + " [" + gpiod_chip_label(chip_) + "]";
}

std::string GpioBoard::label() const {
  require_attached();
  return gpiod_chip_name(chip_);
}

std::int32_t GpioBoard::input_count() const { return static_cast<std::int32_t>(inputs_.size()); }

// Output 0 is the lamp when a lamp line is configured; otherwise there are no outputs.
std::int32_t GpioBoard::output_count() const { return config_.lamp_line == GpioBoardConfig::kNotWired ? 0 : 1; }

bool GpioBoard::input_state(std::int32_t index) const {
  require_attached();
  check_index(index, inputs_.size());
  return inputs_[static_cast<std::size_t>(index)].on;
}

bool GpioBoard::output_state(std::int32_t index) const {
  require_attached();
  check_index(index, static_cast<std::size_t>(output_count()));
  // Reports the last value written successfully, not a read of the line.
  return lamp_on_;
}

void GpioBoard::set_output_state(std::int32_t index, bool on) {
  require_attached();
  check_index(index, static_cast<std::size_t>(output_count()));
  if (gpiod_line_set_value(lamp_, on ? 1 : 0) != 0) {
    throw Failure(failure_number::io_error, "GPIO lamp line " + std::to_string(config_.lamp_line) +
                                                " could not be set: " + std::strerror(errno));
  }
  // Stored only once the line took the value, so a failed set leaves lamp_on_ as it was.
  lamp_on_ = on;
}

}  // namespace runora
