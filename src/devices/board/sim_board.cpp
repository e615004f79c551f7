/*
 * Implements a board object on top of TrackSimulator. It registers as the simulator's observer on
 * open and turns connection and contact callbacks into attach, detach and input-change events.
 * Each event is queued on context_, so it runs later on the thread that owns that object and never
 * inside the simulator's call. A precise timer calls poll() every kPollMs to advance the simulator
 * to timeGetTime(). Queries throw when the board is not attached and otherwise read the simulator
 * directly.
 */
#include "board/sim_board.h"

#include <QMetaObject>
#include <QObject>
#include <QTimer>

#include "infra/failure.h"
#include "platform/clock.h"

// The two-level stringification expands the macro before quoting it, so the version's value
// appears in the text and not the macro's name.
#define RUNORA_STR2(x) #x
#define RUNORA_STR(x) RUNORA_STR2(x)

namespace runora {

SimBoard::SimBoard(TrackSimulator& track) : track_(track), context_(std::make_unique<QObject>()) {
  poll_timer_ = new QTimer(context_.get());
  poll_timer_->setTimerType(Qt::PreciseTimer);
  poll_timer_->setInterval(kPollMs);
  QObject::connect(poll_timer_, &QTimer::timeout, context_.get(), [this] { poll(); });
}

SimBoard::~SimBoard() {
  // Only an open board registered itself as observer, so only an open board is removed.
  if (opened_) track_.remove_observer(this);
}

std::string SimBoard::library_version() const {
  return std::string(kBoardLibraryVersionTexts) + " - Runora track simulator board " RUNORA_STR(RUNORA_VERSION_MAJOR) "." RUNORA_STR(
             RUNORA_VERSION_MINOR) "." RUNORA_STR(RUNORA_VERSION_PATCH);
}

// A wanted serial of 0 accepts whatever serial the simulator reports.
bool SimBoard::wanted_board() const { return wanted_serial_ == 0 || wanted_serial_ == track_.board_serial(); }

void SimBoard::open(std::int32_t serial) {
  wanted_serial_ = serial;
  // A repeated open only changes the wanted serial; the observer and the timer are not added or
  // started twice.
  if (!opened_) {
    opened_ = true;
    track_.add_observer(this);
    poll_timer_->start();
  }
  // A board that is already connected gets its attach now, since no connection-change callback
  // would follow.
  if (track_.board_connected()) board_connection_changed(true);
}

void SimBoard::post(std::function<void()> event) {
  // Queued delivery runs the event after the current call returns, even on the same thread.
  // Destroying context_ drops events that are still pending.
  QMetaObject::invokeMethod(context_.get(), std::move(event), Qt::QueuedConnection);
}

void SimBoard::board_connection_changed(bool connected) {
  if (!wanted_board()) return;
  if (connected) {
    post([this] {
      // A board pulled out again before this event was handled stays detached.
      if (attached_ || !track_.board_connected()) return;
      attached_ = true;
      raise_attach();
    });
  } else {
    post([this] {
      // A second detach, or a detach with no attach before it, raises nothing.
      if (!attached_) return;
      attached_ = false;
      raise_detach();
    });
  }
}

void SimBoard::input_changed(int index, bool closed) {
  // Changes are filtered here as well as when handled, so events for a disconnected board or
  // another serial are never queued.
  if (!track_.board_connected() || !wanted_board()) return;
  post([this, index, closed] {
    if (attached_) raise_input_change(index, closed);
  });
}

void SimBoard::poll() { track_.update(timeGetTime()); }

void SimBoard::require_attached() const {
  if (!attached_) throw Failure(failure_number::io_error, "The board is not attached");
}

std::int32_t SimBoard::serial_number() const {
  require_attached();
  return track_.board_serial();
}

std::string SimBoard::device_name() const {
  require_attached();
  return "Runora track simulator board 8/8/8";
}

std::string SimBoard::label() const {
  require_attached();
  return "Track";
}

bool SimBoard::input_state(std::int32_t index) const {
  require_attached();
  // Brings the contacts up to the present first, so a read does not lag by up to one poll period.
  track_.update(timeGetTime());
  return track_.input(index);
}

bool SimBoard::output_state(std::int32_t index) const {
  require_attached();
  return track_.output(index);
}

void SimBoard::set_output_state(std::int32_t index, bool on) {
  require_attached();
  track_.set_output(index, on);
}

}  // namespace runora
