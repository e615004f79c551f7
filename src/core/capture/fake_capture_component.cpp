/*
 * Stands in for a camera in tests. open_source, set_format and run move it through opened,
 * formatted and running states. Each logged operation first passes through enter, which records
 * the call and throws once when fail_next has armed that operation. Frames reach the sink only
 * through deliver_frame or deliver_pattern_frame, and only while running.
 */
#include "capture/fake_capture_component.h"

#include "infra/failure.h"

namespace runora {

FakeCaptureComponent::FakeCaptureComponent(std::vector<FakeCaptureSource> sources) : sources_(std::move(sources)) {}

void FakeCaptureComponent::enter(const std::string& operation, const std::string& call_text) const {
  // The call is logged even when it then fails; erase makes each fail_next fire only once.
  calls_.push_back(call_text);
  if (failing_.erase(operation) > 0) {
    throw Failure(failure_number::io_error, "Fake capture component: " + operation + " failed");
  }
}

bool FakeCaptureComponent::open_source(std::string_view name) {
  enter("open_source", "open_source " + std::string(name));
  // The source number counts from 1: n opens sources_[n − 1].
  const std::optional<int> n = capture_source_number(name);
  if (!n || static_cast<std::size_t>(*n) > sources_.size()) {
    set_last_error("No video source " + std::string(name));
    return false;
  }
  // Opening a source stops it and goes back to the first format.
  running_ = false;
  opened_ = *n - 1;
  format_index_ = 0;
  forget_intervals();
  set_last_error({});
  return true;
}

CaptureSourceInfo FakeCaptureComponent::source_info() const {
  // Not logged and cannot be armed to fail, as it does not go through enter.
  if (opened_ < 0) throw Failure(failure_number::invalid_argument, "No video source is open");
  return sources_[static_cast<std::size_t>(opened_)].info;
}

std::vector<VideoFormat> FakeCaptureComponent::formats() const {
  enter("formats", "formats");
  if (opened_ < 0) return {};
  return sources_[static_cast<std::size_t>(opened_)].formats;
}

void FakeCaptureComponent::set_format(int index) {
  enter("set_format", "set_format " + std::to_string(index));
  if (opened_ < 0) {
    set_last_error("No video source is open");
    return;
  }
  const auto& list = sources_[static_cast<std::size_t>(opened_)].formats;
  // An index outside the list keeps the format in use and only records an error.
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
    set_last_error("Format " + std::to_string(index) + " not available; keeping format " +
                   std::to_string(format_index_));
    return;
  }
  format_index_ = index;
  set_last_error({});
}

std::optional<VideoFormat> FakeCaptureComponent::format_in_use() const {
  if (opened_ < 0) return std::nullopt;
  const auto& list = sources_[static_cast<std::size_t>(opened_)].formats;
  // Also nullopt for a source with no formats.
  if (static_cast<std::size_t>(format_index_) >= list.size()) return std::nullopt;
  return list[static_cast<std::size_t>(format_index_)];
}

void FakeCaptureComponent::limit_frame_rate(int max_fps) {
  enter("limit_frame_rate", "limit_frame_rate " + std::to_string(max_fps));
  frame_rate_limit_ = max_fps;
}

void FakeCaptureComponent::run() {
  enter("run", "run");
  if (opened_ < 0) throw Failure(failure_number::invalid_argument, "No video source is open");
  running_ = true;
}

void FakeCaptureComponent::stop() {
  enter("stop", "stop");
  running_ = false;
}

bool FakeCaptureComponent::deliver_frame(const FrameView& frame) {
  if (!running_) return false;
  deliver(frame);
  return true;
}

bool FakeCaptureComponent::deliver_pattern_frame(std::uint8_t seed) {
  const std::optional<VideoFormat> format = format_in_use();
  if (!running_ || !format || format->width <= 0 || format->height <= 0) return false;
  // The same 4-byte row padding as cDIBSection::bytes_per_scan_line; padding bytes stay 0.
  const std::int32_t stride = (format->width * 3 + 3) & ~3;
  const auto height = static_cast<std::size_t>(format->height);
  // The pattern is built in the member buffer, which is reused from frame to frame.
  pattern_.assign(static_cast<std::size_t>(stride) * height, 0);
  for (std::int32_t y = 0; y < format->height; ++y) {
    // Row y from the top lives at memory row height - 1 - y.
    std::uint8_t* row = pattern_.data() + static_cast<std::size_t>(format->height - 1 - y) * static_cast<std::size_t>(stride);
    for (std::int32_t x = 0; x < format->width; ++x) {
      // Example: seed 7 gives pixel (300, 2) the bytes 44, 2, 7.
      row[x * 3] = static_cast<std::uint8_t>(x & 0xFF);
      row[x * 3 + 1] = static_cast<std::uint8_t>(y & 0xFF);
      row[x * 3 + 2] = seed;
    }
  }
  deliver(FrameView{pattern_.data(), format->width, format->height, stride});
  return true;
}

}  // namespace runora
