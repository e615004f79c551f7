#pragma once
// Connects the core's waits to the Qt event loop.
namespace runora {
// Makes Do_Sleep(..., true) and run_pending_events() process pending Qt events.
void install_qt_event_pump();
}  // namespace runora
