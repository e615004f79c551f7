/*
 * Holds the part of the capture component that does not depend on the backend. One frame sink is
 * registered under a cookie, and frames are delivered so that a throwing sink becomes the last
 * error. It also passes on the stop notice, answers the named get and set properties, and parses
 * "video:n" source names. Frame intervals found by set "GetIntervals" are stored and read back by
 * get "MaxInterval" and "MinInterval".
 */
#include "capture/capture_component.h"

#include <algorithm>
#include <exception>

#include "infra/failure.h"
#include "infra/whole_number.h"

namespace runora {
namespace {

// A whole decimal number making up the whole text, optionally signed.
std::optional<std::int64_t> whole_number(std::string_view text) {
  return parse_whole_number<std::int64_t>(text, {.sign = SignRule::plus_or_minus}).if_ok();
}

}  // namespace

double VideoFormat::fps() const {
  // A zero or negative interval would divide by zero or give a negative rate, so it reads as 0.
  // For example, 400000 (40 ms) gives 25 fps.
  if (frame_interval_100ns <= 0) return 0.0;
  return 1.0e7 / static_cast<double>(frame_interval_100ns);
}

std::optional<int> capture_source_number(std::string_view name) {
  constexpr std::string_view prefix = "video:";
  // substr stops at the text's end, so a name shorter than the prefix simply fails the comparison.
  if (name.substr(0, prefix.size()) != prefix) return std::nullopt;
  const std::string_view digits = name.substr(prefix.size());
  // Only one or two digits are accepted, so "video:" and "video:010" are refused, while "video:07"
  // passes as 7.
  if (digits.empty() || digits.size() > 2) return std::nullopt;
  int n = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  // Checking the range after the loop keeps out "video:0" and "video:11".
  if (n < 1 || n > CaptureComponent::kMaxSources) return std::nullopt;
  return n;
}

int CaptureComponent::advise(FrameSink sink) {
  sink_ = std::move(sink);
  // Cookies count up and skip 0, which callers read as "not registered".
  ++last_cookie_;
  if (last_cookie_ <= 0) last_cookie_ = 1;
  cookie_ = last_cookie_;
  return cookie_;
}

void CaptureComponent::unadvise(int cookie) {
  // Cookie 0 is never handed out, so unadvise(0) cannot drop a sink. A stale cookie from a
  // replaced registration is ignored the same way.
  if (cookie == 0 || cookie != cookie_) return;
  sink_ = nullptr;
  cookie_ = 0;
}

void CaptureComponent::deliver(const FrameView& frame) {
  if (!sink_) return;
  // Keep the sink alive for the whole call even if it unregisters itself from inside.
  const FrameSink sink = sink_;
  try {
    sink(frame);
  } catch (const std::exception& e) {
    set_last_error(std::string("Frame handler failed: ") + e.what());
  } catch (...) {
    set_last_error("Frame handler failed");
  }
}

void CaptureComponent::stopped_by_source(const std::string& reason) {
  set_last_error(reason);
  // A copy is taken so the stop sink may replace or clear itself while it runs.
  const StopSink sink = stop_sink_;
  if (sink) sink(reason);
}

std::string CaptureComponent::get(std::string_view name) {
  if (name == "sourceFriendlyName") return source_info().friendly_name;
  if (name == "sourceDescription") return source_info().description;
  if (name == "numprops") return std::to_string(formats().size());
  // Both limits report 0 until "GetIntervals" has been set.
  if (name == "MaxInterval") return std::to_string(intervals_ ? intervals_->longest : 0);
  if (name == "MinInterval") return std::to_string(intervals_ ? intervals_->shortest : 0);
  if (name == "BuildNumber") return build_number();
  throw Failure(failure_number::invalid_argument, "Unknown capture property \"" + std::string(name) + "\"");
}

void CaptureComponent::set(std::string_view name, std::string_view value) {
  if (name == "GetIntervals") {
    const std::vector<VideoFormat> all = formats();
    Intervals found;
    bool any = false;
    for (const VideoFormat& f : all) {
      // Formats without a positive interval are left out. If no format has one, both limits stay 0
      // and that result is stored.
      if (f.frame_interval_100ns <= 0) continue;
      // The first usable interval seeds both limits. For example, intervals 400000 and 333333 give
      // longest 400000 and shortest 333333.
      if (!any) {
        found = {f.frame_interval_100ns, f.frame_interval_100ns};
        any = true;
      }
      found.longest = std::max(found.longest, f.frame_interval_100ns);
      found.shortest = std::min(found.shortest, f.frame_interval_100ns);
    }
    intervals_ = found;
    return;
  }
  if (name == "CaptureFps" || name == "SetFormat") {
    const std::optional<std::int64_t> number = whole_number(value);
    // The bound of one million keeps the cast to int in range. "", "abc" and "2000000" all throw
    // the type-mismatch failure.
    if (!number || *number < -1000000 || *number > 1000000) {
      throw Failure(failure_number::type_mismatch,
                    "Capture property \"" + std::string(name) + "\" needs a whole number, not \"" +
                        std::string(value) + "\"");
    }
    if (name == "CaptureFps") {
      // A negative rate becomes 0, which lifts the cap. "SetFormat" passes negatives on, so -1
      // keeps the format in use.
      limit_frame_rate(static_cast<int>(std::max<std::int64_t>(*number, 0)));
    } else {
      set_format(static_cast<int>(*number));
    }
    return;
  }
  throw Failure(failure_number::invalid_argument, "Unknown capture property \"" + std::string(name) + "\"");
}

}  // namespace runora
