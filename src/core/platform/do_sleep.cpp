/*
 * Holds one process-wide event pump and the Do_Sleep wait that calls it; with a test clock
 * installed, the wait steps that clock instead of sleeping.
 */
#include "platform/do_sleep.h"

#include <chrono>
#include <thread>

#include "platform/clock.h"

namespace runora {
namespace {
std::function<void()>& event_pump() {
  // A function-local static is built on first use, so the pump exists before any caller during
  // static initialisation reaches it.
  static std::function<void()> pump;
  return pump;
}
}  // namespace

void set_event_pump(std::function<void()> pump) { event_pump() = std::move(pump); }

void run_pending_events() {
  if (event_pump()) event_pump()();
}

void Do_Sleep(std::int32_t mill, bool let_events) {
  // A zero or negative wait still runs pending events once when they are let through.
  if (mill <= 0) {
    if (let_events) run_pending_events();
    return;
  }
  if (TestClock* clock = installed_test_clock()) {
    // The test steps match the real poll intervals, and the clock can overshoot: a 10 ms wait with
    // events runs four steps of 3 and advances 12 ms.
    const std::int32_t step = let_events ? 3 : 10;
    for (std::int32_t waited = 0; waited < mill; waited += step) {
      clock->mill = mill_add(clock->mill, step);
      clock->local_mill += step;
      if (let_events) run_pending_events();
    }
    return;
  }
  const std::int32_t start = timeGetTime();
  // The elapsed time is compared wrap-safely, so a start just before the 32-bit wrap still waits
  // the full time.
  while (mill_diff(timeGetTime(), start) < mill) {
    if (let_events) {
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
      run_pending_events();
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
}

}  // namespace runora
