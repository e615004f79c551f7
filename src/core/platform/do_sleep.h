#pragma once
// Waits on the millisecond timer, optionally letting pending window events run between polls.
#include <cstdint>
#include <functional>

namespace runora {

// Busy-waits `mill` milliseconds on timeGetTime. Between polls it sleeps 3 ms and runs the event
// pump when `let_events` is set, or sleeps 10 ms without it. With a test clock installed the clock
// is advanced instead, so tests never sleep.
void Do_Sleep(std::int32_t mill, bool let_events);

// The UI installs the function that runs pending window events; the core has no event loop.
void set_event_pump(std::function<void()> pump);
void run_pending_events();

}  // namespace runora
