#pragma once
// Where the trace viewer listens: a Unix datagram socket in the user's runtime folder.
#include <string>

namespace runora {

inline constexpr const char* kTraceViewerName = "Runora_HDMI_TRACEWIN";

// $XDG_RUNTIME_DIR/Runora_HDMI_TRACEWIN, else /tmp/Runora_HDMI_TRACEWIN-<uid>.
std::string trace_socket_path();

}  // namespace runora
