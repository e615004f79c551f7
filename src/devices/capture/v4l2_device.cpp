#include "capture/v4l2_device.h"

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "infra/failure.h"
#include "platform/clock.h"

namespace runora {
namespace {

std::string error_text(int error) { return std::strerror(error); }

// The frame's capture time in microseconds: the driver's stamp, or our clock when it gives none.
std::int64_t frame_time_us(const v4l2_buffer& buffer) {
  if (buffer.timestamp.tv_sec != 0 || buffer.timestamp.tv_usec != 0) {
    return static_cast<std::int64_t>(buffer.timestamp.tv_sec) * 1'000'000 +
           static_cast<std::int64_t>(buffer.timestamp.tv_usec);
  }
  return static_cast<std::int64_t>(static_cast<std::uint32_t>(timeGetTime())) * 1000;
}

}  // namespace

V4l2Device::V4l2Device(std::shared_ptr<V4l2Io> io, int fd, std::string path, std::string name,
                       std::vector<V4l2Mode> modes)
    : io_(std::move(io)),
      fd_(fd),
      path_(std::move(path)),
      name_(std::move(name)),
      modes_(std::move(modes)),
      context_(std::make_unique<QObject>()) {
  watchdog_ = new QTimer(context_.get());
  watchdog_->setInterval(kWatchdogMs);
  QObject::connect(watchdog_, &QTimer::timeout, context_.get(), [this] { check_delivery(); });
}

V4l2Device::~V4l2Device() {
  stop_streaming();
  context_.reset();
  io_->close_device(fd_);
}

std::vector<VideoFormat> V4l2Device::formats() const {
  std::vector<VideoFormat> list;
  list.reserve(modes_.size());
  for (const V4l2Mode& m : modes_) list.push_back(m.video_format());
  return list;
}

void V4l2Device::set_format(std::size_t index) {
  if (index >= modes_.size()) {
    throw Failure(failure_number::out_of_range, name_ + " has no format " + std::to_string(index));
  }
  format_index_ = index;
}

int V4l2Device::stall_timeout_ms() const {
  std::int64_t frame_ms = 40;
  if (format_index_ < modes_.size()) {
    const V4l2Mode& m = modes_[format_index_];
    if (m.interval_numerator > 0 && m.interval_denominator > 0) {
      frame_ms = static_cast<std::int64_t>(m.interval_numerator) * 1000 / m.interval_denominator;
    }
  }
  return static_cast<int>(std::clamp<std::int64_t>(frame_ms * 10, 1000, 10000));
}

std::string V4l2Device::failed_call_text(const char* what, int error) const {
  return name_ + " (" + path_ + "): " + what + " failed: " + error_text(error);
}

void V4l2Device::start(FrameHandler on_frame) {
  stop_streaming();
  if (modes_.empty()) throw Failure(failure_number::io_error, name_ + " (" + path_ + ") offers no video format");
  on_frame_ = std::move(on_frame);
  try {
    set_up_streaming();
  } catch (...) {
    stop_streaming();
    throw;
  }
}

void V4l2Device::set_up_streaming() {
  const V4l2Mode& mode = modes_[format_index_];
  v4l2_format format{};
  format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  format.fmt.pix.width = mode.width;
  format.fmt.pix.height = mode.height;
  format.fmt.pix.pixelformat = mode.pixel_format;
  format.fmt.pix.field = V4L2_FIELD_ANY;
  if (const int rc = io_->ioctl(fd_, VIDIOC_S_FMT, &format); rc != 0) {
    throw Failure(failure_number::io_error, failed_call_text("setting the format", -rc));
  }
  const v4l2_pix_format& pix = format.fmt.pix;
  if (pix.pixelformat != mode.pixel_format) {
    throw Failure(failure_number::io_error, name_ + " (" + path_ + ") refused the pixel format " +
                                                fourcc_text(mode.pixel_format) + " and offered " +
                                                fourcc_text(pix.pixelformat));
  }
  // The driver may round the size; frames are delivered at the size it really streams, if sane.
  if (pix.width == 0 || pix.height == 0 || pix.width > kV4l2MaxSide || pix.height > kV4l2MaxSide) {
    throw Failure(failure_number::io_error, name_ + " (" + path_ + ") reports an impossible frame size " +
                                                std::to_string(pix.width) + "x" + std::to_string(pix.height));
  }
  active_ = pix;

  if (mode.interval_numerator > 0 && mode.interval_denominator > 0) {
    v4l2_streamparm parm{};
    parm.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    parm.parm.capture.timeperframe = {mode.interval_numerator, mode.interval_denominator};
    // Devices with a fixed rate refuse this; they stream at their rate anyway.
    io_->ioctl(fd_, VIDIOC_S_PARM, &parm);
  }

  v4l2_requestbuffers request{};
  request.count = kBufferCount;
  request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  request.memory = V4L2_MEMORY_MMAP;
  if (const int rc = io_->ioctl(fd_, VIDIOC_REQBUFS, &request); rc != 0) {
    throw Failure(failure_number::io_error, failed_call_text("asking for capture buffers", -rc));
  }
  if (request.count < 1 || request.count > kMaxBufferCount) {
    throw Failure(failure_number::io_error, name_ + " (" + path_ + ") granted " + std::to_string(request.count) +
                                                " capture buffers");
  }
  running_ = true;  // from here on stop_streaming() has something to undo
  ++run_number_;
  for (std::uint32_t i = 0; i < request.count; ++i) {
    v4l2_buffer buffer{};
    buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    buffer.memory = V4L2_MEMORY_MMAP;
    buffer.index = i;
    if (const int rc = io_->ioctl(fd_, VIDIOC_QUERYBUF, &buffer); rc != 0) {
      throw Failure(failure_number::io_error, failed_call_text("looking up a capture buffer", -rc));
    }
    if (buffer.length == 0 || buffer.length > kMaxFrameBytes) {
      throw Failure(failure_number::io_error, name_ + " (" + path_ + ") reports a capture buffer of " +
                                                  std::to_string(buffer.length) + " bytes");
    }
    void* start = io_->map(fd_, buffer.length, buffer.m.offset);
    if (!start) {
      throw Failure(failure_number::io_error, name_ + " (" + path_ + "): a capture buffer could not be mapped");
    }
    buffers_.push_back({start, buffer.length});
  }
  for (std::uint32_t i = 0; i < request.count; ++i) {
    v4l2_buffer buffer{};
    buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    buffer.memory = V4L2_MEMORY_MMAP;
    buffer.index = i;
    if (const int rc = io_->ioctl(fd_, VIDIOC_QBUF, &buffer); rc != 0) {
      throw Failure(failure_number::io_error, failed_call_text("queueing a capture buffer", -rc));
    }
  }
  int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  if (const int rc = io_->ioctl(fd_, VIDIOC_STREAMON, &type); rc != 0) {
    throw Failure(failure_number::io_error, failed_call_text("starting the stream", -rc));
  }

  const std::size_t width = active_.width;
  const std::size_t height = active_.height;
  stride_ = static_cast<std::int32_t>((width * 3 + 3) & ~std::size_t{3});
  packed_.assign(width * height * 3, 0);
  frame_.assign(static_cast<std::size_t>(stride_) * height, 0);
  limiter_.set_limit(frame_rate_limit_);
  any_frame_ = false;
  started_mill_ = timeGetTime();
  last_frame_mill_ = started_mill_;
  damaged_buffers_ = 0;
  unconvertible_frames_ = 0;
  last_conversion_error_.clear();

  notifier_ = new QSocketNotifier(static_cast<qintptr>(fd_), QSocketNotifier::Read, context_.get());
  QObject::connect(notifier_, &QSocketNotifier::activated, context_.get(), [this] { read_frames(); });
  watchdog_->start();
}

void V4l2Device::stop() { stop_streaming(); }

void V4l2Device::stop_streaming() {
  if (!running_) return;
  running_ = false;
  ++run_number_;
  if (notifier_) {
    // We may be inside its own signal: switch it off now, delete it once that has returned.
    notifier_->setEnabled(false);
    notifier_->deleteLater();
    notifier_ = nullptr;
  }
  if (watchdog_) watchdog_->stop();
  int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  io_->ioctl(fd_, VIDIOC_STREAMOFF, &type);
  for (const MappedBuffer& b : buffers_) io_->unmap(b.start, b.length);
  buffers_.clear();
  v4l2_requestbuffers release{};
  release.count = 0;
  release.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  release.memory = V4L2_MEMORY_MMAP;
  io_->ioctl(fd_, VIDIOC_REQBUFS, &release);
}

void V4l2Device::give_up(const std::string& reason) {
  stop_streaming();
  report_stopped("Capture stopped: " + reason);
}

bool V4l2Device::frame_to_bgr(const MappedBuffer& buffer, std::uint32_t bytes_used) {
  std::string error;
  const std::int64_t written = io_->convert_to_bgr24(fd_, active_, static_cast<const std::uint8_t*>(buffer.start),
                                                     bytes_used, packed_.data(), packed_.size(), error);
  if (written < 0 || static_cast<std::uint64_t>(written) < packed_.size()) {
    ++unconvertible_frames_;
    last_conversion_error_ = written < 0 ? error : "the converted frame is short";
    return false;
  }
  // The converter writes top-down rows; pictures here keep the bottom row first.
  const std::size_t row_bytes = static_cast<std::size_t>(active_.width) * 3;
  const std::size_t height = active_.height;
  for (std::size_t row = 0; row < height; ++row) {
    std::memcpy(frame_.data() + (height - 1 - row) * static_cast<std::size_t>(stride_),
                packed_.data() + row * row_bytes, row_bytes);
  }
  return true;
}

void V4l2Device::read_frames() {
  if (!running_) return;
  const std::uint64_t run = run_number_;
  // Take what is ready now, but no more than there are buffers, so a driver that never runs dry
  // cannot hold the event loop.
  for (std::size_t taken = 0; taken < buffers_.size(); ++taken) {
    v4l2_buffer buffer{};
    buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    buffer.memory = V4L2_MEMORY_MMAP;
    const int rc = io_->ioctl(fd_, VIDIOC_DQBUF, &buffer);
    if (rc == -EAGAIN) return;
    if (rc == -ENODEV) {
      give_up(name_ + " (" + path_ + ") was disconnected");
      return;
    }
    if (rc != 0) {
      give_up(failed_call_text("taking a frame", -rc));
      return;
    }
    if (buffer.index >= buffers_.size()) {
      give_up(name_ + " (" + path_ + ") handed back buffer " + std::to_string(buffer.index) + " of " +
              std::to_string(buffers_.size()));
      return;
    }
    const MappedBuffer& mapped = buffers_[buffer.index];
    bool deliver = false;
    if ((buffer.flags & V4L2_BUF_FLAG_ERROR) || buffer.bytesused == 0 || buffer.bytesused > mapped.length) {
      ++damaged_buffers_;
    } else if (!limiter_.pass(frame_time_us(buffer))) {
      // Thinned out by the rate cap, but the device is alive.
      last_frame_mill_ = timeGetTime();
      any_frame_ = true;
    } else if (frame_to_bgr(mapped, buffer.bytesused)) {
      last_frame_mill_ = timeGetTime();
      any_frame_ = true;
      deliver = true;
    }
    // The picture has been copied out; the driver can fill the buffer again.
    v4l2_buffer again{};
    again.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    again.memory = V4L2_MEMORY_MMAP;
    again.index = buffer.index;
    if (const int q = io_->ioctl(fd_, VIDIOC_QBUF, &again); q != 0) {
      give_up(q == -ENODEV ? name_ + " (" + path_ + ") was disconnected"
                           : failed_call_text("giving a buffer back", -q));
      return;
    }
    if (deliver) {
      // A copy: the handler may stop or restart this device.
      const FrameHandler handler = on_frame_;
      if (handler) {
        handler(FrameView{frame_.data(), static_cast<std::int32_t>(active_.width),
                          static_cast<std::int32_t>(active_.height), stride_});
      }
      if (!running_ || run_number_ != run) return;
    }
  }
}

void V4l2Device::check_delivery() {
  if (!running_) return;
  const std::int32_t since = any_frame_ ? last_frame_mill_ : started_mill_;
  const int allowed = stall_timeout_ms() + (any_frame_ ? 0 : kFirstFrameGraceMs);
  const std::int32_t silent = mill_diff(timeGetTime(), since);
  if (silent <= allowed) return;
  std::string reason = "no usable frame from " + name_ + " (" + path_ + ") for " + std::to_string(silent) + " ms";
  if (damaged_buffers_ > 0) reason += "; " + std::to_string(damaged_buffers_) + " damaged buffers skipped";
  if (unconvertible_frames_ > 0) {
    reason += "; " + std::to_string(unconvertible_frames_) + " frames could not be converted (" +
              last_conversion_error_ + ")";
  }
  give_up(reason);
}

}  // namespace runora
