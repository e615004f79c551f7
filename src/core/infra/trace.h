#pragma once
// Trace lines for a running trace viewer (runora-trace). Looked up once per process: when no viewer
// was running at the first trace call, every later call costs one test and sends nothing.
#include <concepts>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace runora {

// True when a viewer was found at the first call (the lookup happens on that call).
bool trace_viewer_present();

// Builds the trace line of the values and sends it to the viewer.
void Send_Trace_Line(const std::vector<std::string>& values);

// Tests capture trace lines in-process: while a sink is installed every line goes to it
// (the viewer lookup is bypassed). Passing nullptr removes it.
void install_trace_sink(std::function<void(const std::string& line)> sink);
bool trace_sink_installed();

namespace trace_detail {
inline std::string to_text(std::string_view s) { return std::string(s); }
inline std::string to_text(const char* s) { return s ? std::string(s) : std::string(); }
inline std::string to_text(const std::string& s) { return s; }
inline std::string to_text(bool b) { return b ? "True" : "False"; }
inline std::string to_text(char c) { return std::string(1, c); }
template <class T>
  requires std::is_arithmetic_v<T>
std::string to_text(T v) {
  if constexpr (std::is_floating_point_v<T>) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  } else {
    return std::to_string(v);
  }
}
inline void append(std::vector<std::string>& out, const std::vector<std::string>& list) {
  out.insert(out.end(), list.begin(), list.end());
}
template <class T>
void append(std::vector<std::string>& out, const T& v) {
  out.push_back(to_text(v));
}
}  // namespace trace_detail

// One trace line of the values; a list contributes each element.
template <class... T>
void Trace_Items(const T&... values) {
  if (!trace_viewer_present()) return;
  std::vector<std::string> items;
  items.reserve(sizeof...(T));
  (trace_detail::append(items, values), ...);
  Send_Trace_Line(items);
}

inline void Trace_Text(std::string_view text) { Trace_Items(text); }

}  // namespace runora
