/*
 * Lists the V4L2 nodes that are capture devices and opens one chosen by its place in that list.
 * list_sources opens each path V4l2Io reports, probes it, closes it and keeps the paths of
 * accepted nodes in listed_paths_, so open_device's index refers to the latest listing.
 * open_device reopens that path, checks again that it is still a capture device, and hands the
 * open descriptor and its modes to a V4l2Device.
 */
#include "capture/v4l2_provider.h"

#include <cstring>

#include "capture/v4l2_device.h"
#include "capture/v4l2_modes.h"
#include "infra/failure.h"

namespace runora {

std::vector<CaptureSourceInfo> V4l2Provider::list_sources() {
  std::vector<CaptureSourceInfo> sources;
  // Cleared first so an index from an earlier listing cannot reach a stale path.
  listed_paths_.clear();
  for (const std::string& path : io_->device_paths()) {
    if (sources.size() >= static_cast<std::size_t>(CaptureComponent::kMaxSources)) break;
    const int fd = io_->open_device(path);
    // A node we may not open, or one that is busy elsewhere, is not offered.
    if (fd < 0) continue;
    std::optional<CaptureSourceInfo> info = query_v4l2_capture_source(*io_, fd);
    io_->close_device(fd);
    if (!info) continue;
    sources.push_back(std::move(*info));
    listed_paths_.push_back(path);
  }
  return sources;
}

std::unique_ptr<CaptureDevice> V4l2Provider::open_device(std::size_t index) {
  if (index >= listed_paths_.size()) {
    throw Failure(failure_number::out_of_range, "No video device at place " + std::to_string(index));
  }
  const std::string& path = listed_paths_[index];
  const int fd = io_->open_device(path);
  if (fd < 0) {
    // A negative descriptor carries the error number, so -fd gives strerror its message.
    throw Failure(failure_number::io_error, "Video device " + path + " could not be opened: " + std::strerror(-fd));
  }
  const std::optional<CaptureSourceInfo> info = query_v4l2_capture_source(*io_, fd);
  if (!info) {
    io_->close_device(fd);
    throw Failure(failure_number::io_error, "Video device " + path + " is no longer a capture device");
  }
  std::vector<V4l2Mode> modes = list_v4l2_modes(*io_, fd);
  return std::make_unique<V4l2Device>(io_, fd, path, info->friendly_name, std::move(modes));
}

}  // namespace runora
