/*
 * Runs memory-mapped V4L2 capture for one opened device. start() sets the format, frame interval
 * and buffers, switches the stream on and then starts a capture thread running capture_loop().
 * That loop polls the descriptor and the thread's wake descriptor, and take_ready_frames()
 * dequeues a batch of buffers, converts the usable ones into handoff slots and requeues every
 * buffer. A disconnect, a failing call or too long a silence goes to handoff_.report_loss(), whose
 * registered callback is on_device_lost(). Skip counters are atomics, and the last skip reason
 * sits under skip_mutex_, because both threads read them.
 */
#include "capture/v4l2_device.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "infra/failure.h"
#include "platform/clock.h"

namespace runora {
namespace {

std::string error_text(int error) { return std::strerror(error); }

// A driver's time stamp in the timer's wrapping milliseconds (truncated, as the timer is).
std::int32_t timer_mill_of(const timeval& t) {
  // Keeps only the low 32 bits of the millisecond count, so the result wraps the way the timer
  // does; for example 5 s and 1500 µs give 5001.
  const auto ms = static_cast<std::uint64_t>(t.tv_sec) * 1000u + static_cast<std::uint64_t>(t.tv_usec) / 1000u;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(ms));
}

// What the driver says about a buffer's time stamp, with the moment the frame was taken.
FrameStamp stamp_of(const v4l2_buffer& buffer, std::int32_t arrival_mill) {
  FrameStamp stamp;
  stamp.arrival_mill = arrival_mill;
  // An all-zero time stamp counts as no stamp at all; this only decides between other and none
  // below.
  const bool stamped = buffer.timestamp.tv_sec != 0 || buffer.timestamp.tv_usec != 0;
  switch (buffer.flags & V4L2_BUF_FLAG_TIMESTAMP_MASK) {
    case V4L2_BUF_FLAG_TIMESTAMP_MONOTONIC:
      stamp.clock = DeviceStampClock::monotonic;
      stamp.device_mill = timer_mill_of(buffer.timestamp);
      // True only when the source bits say start of exposure; any other source leaves it false.
      stamp.start_of_exposure = (buffer.flags & V4L2_BUF_FLAG_TSTAMP_SRC_MASK) == V4L2_BUF_FLAG_TSTAMP_SRC_SOE;
      break;
    default:  // unknown, or copied from an output stream
      stamp.clock = stamped ? DeviceStampClock::other : DeviceStampClock::none;
      break;
  }
  return stamp;
}

// The rate cap's view of a frame's time in microseconds: the driver's stamp when it is on the
// timer's clock, else the arrival.
std::int64_t frame_time_us(const v4l2_buffer& buffer, const FrameStamp& stamp) {
  if (stamp.clock == DeviceStampClock::monotonic) {
    return static_cast<std::int64_t>(buffer.timestamp.tv_sec) * 1'000'000 +
           static_cast<std::int64_t>(buffer.timestamp.tv_usec);
  }
  // Without a monotonic stamp, the wrapping arrival millisecond is read as unsigned and scaled to
  // microseconds; a missing arrival counts as 0.
  return static_cast<std::int64_t>(static_cast<std::uint32_t>(stamp.arrival_mill.value_or(0))) * 1000;
}

long long elapsed_ms(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

V4l2Device::V4l2Device(std::shared_ptr<V4l2Io> io, int fd, std::string path, std::string name,
                       std::vector<V4l2Mode> modes)
    : io_(std::move(io)), fd_(fd), path_(std::move(path)), name_(std::move(name)), modes_(std::move(modes)) {}

// Streaming is torn down while the descriptor is still open, because unmapping and releasing the
// buffers need it.
V4l2Device::~V4l2Device() {
  stop_streaming();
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
    // The index is only recorded here; set_up_streaming() reads modes_[format_index_] at the next
    // start.
    throw Failure(failure_number::out_of_range, name_ + " has no format " + std::to_string(index));
  }
  format_index_ = index;
}

void V4l2Device::crop_frames_to(std::int32_t width, std::int32_t height) {
  // A non-positive value in either dimension means no crop, stored as 0 x 0.
  const bool whole = width <= 0 || height <= 0;
  crop_width_ = whole ? 0 : width;
  crop_height_ = whole ? 0 : height;
}

CaptureCounters V4l2Device::counters() const {
  CaptureCounters c;
  c.dropped = handoff_.dropped();
  // Skipped frames are the sum of damaged buffers and unconvertible frames; dropped frames come
  // from the handoff queue.
  c.skipped = damaged_buffers() + unconvertible_frames();
  std::lock_guard lock(skip_mutex_);
  c.last_skip_reason = last_skip_reason_;
  return c;
}

int V4l2Device::stall_timeout_ms() const {
  std::int64_t frame_ms = 40;
  if (format_index_ < modes_.size()) {
    const V4l2Mode& m = modes_[format_index_];
    if (m.interval_numerator > 0 && m.interval_denominator > 0) {
      // One frame time in milliseconds, for example 1/30 s gives 33; times ten is 330, which the
      // clamp raises to min_stall_ms_ (1000 by default).
      frame_ms = static_cast<std::int64_t>(m.interval_numerator) * 1000 / m.interval_denominator;
    }
  }
  // The upper bound is max(min_stall_ms_, 10000) so that the clamp's low bound never exceeds its
  // high bound when a larger minimum is set.
  return static_cast<int>(std::clamp<std::int64_t>(frame_ms * 10, min_stall_ms_, std::max(min_stall_ms_, 10000)));
}

void V4l2Device::set_silence_limits(int min_stall_ms, int first_frame_grace_ms) {
  // The stall limit is at least 1 ms and the grace is never negative; both are copied into run_*_
  // only at the next start.
  min_stall_ms_ = std::max(min_stall_ms, 1);
  first_frame_grace_ms_ = std::max(first_frame_grace_ms, 0);
}

std::string V4l2Device::failed_call_text(const char* what, int error) const {
  return where() + ": " + what + " failed: " + error_text(error);
}

void V4l2Device::start(FrameHandler on_frame) {
  // Ends any earlier run first, so start() also restarts a running device.
  stop_streaming();
  if (modes_.empty()) throw Failure(failure_number::io_error, where() + " offers no video format");
  on_frame_ = std::move(on_frame);
  try {
    // A failure partway through set-up rolls back whatever was done; stop_streaming() has work
    // only once running_ is set.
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
  // The io layer returns -errno, so -rc is the errno that the message text needs.
  if (const int rc = io_->ioctl(fd_, VIDIOC_S_FMT, &format); rc != 0) {
    throw Failure(failure_number::io_error, failed_call_text("setting the format", -rc));
  }
  const v4l2_pix_format& pix = format.fmt.pix;
  // The driver may substitute another pixel format in the structure it returns; that is treated as
  // a refusal.
  if (pix.pixelformat != mode.pixel_format) {
    throw Failure(failure_number::io_error, where() + " refused the pixel format " + fourcc_text(mode.pixel_format) +
                                                " and offered " + fourcc_text(pix.pixelformat));
  }
  // The driver may round the size; frames are delivered at the size it really streams, if sane.
  if (pix.width == 0 || pix.height == 0 || pix.width > kV4l2MaxSide || pix.height > kV4l2MaxSide) {
    throw Failure(failure_number::io_error, where() + " reports an impossible frame size " + std::to_string(pix.width) +
                                                "x" + std::to_string(pix.height));
  }
  // The size the driver really streams, which the converter and the io conversion use from here
  // on.
  active_ = pix;

  double fps = 0.0;
  if (mode.interval_numerator > 0 && mode.interval_denominator > 0) {
    v4l2_streamparm parm{};
    parm.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    parm.parm.capture.timeperframe = {mode.interval_numerator, mode.interval_denominator};
    // Devices with a fixed rate refuse this; they stream at their rate anyway.
    io_->ioctl(fd_, VIDIOC_S_PARM, &parm);
    // The rate comes from the chosen mode, whatever the driver did with S_PARM; for example 1/30
    // gives 30 fps.
    fps = static_cast<double>(mode.interval_denominator) / static_cast<double>(mode.interval_numerator);
  }

  v4l2_requestbuffers request{};
  request.count = kBufferCount;
  request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  request.memory = V4L2_MEMORY_MMAP;
  if (const int rc = io_->ioctl(fd_, VIDIOC_REQBUFS, &request); rc != 0) {
    throw Failure(failure_number::io_error, failed_call_text("asking for capture buffers", -rc));
  }
  // The driver may grant a count other than kBufferCount; only 1 to kMaxBufferCount is accepted.
  if (request.count < 1 || request.count > kMaxBufferCount) {
    throw Failure(failure_number::io_error, where() + " granted " + std::to_string(request.count) + " capture buffers");
  }
  running_ = true;  // from here on stop_streaming() has something to undo
  for (std::uint32_t i = 0; i < request.count; ++i) {
    v4l2_buffer buffer{};
    buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    buffer.memory = V4L2_MEMORY_MMAP;
    buffer.index = i;
    if (const int rc = io_->ioctl(fd_, VIDIOC_QUERYBUF, &buffer); rc != 0) {
      throw Failure(failure_number::io_error, failed_call_text("looking up a capture buffer", -rc));
    }
    if (buffer.length == 0 || buffer.length > kMaxFrameBytes) {
      throw Failure(failure_number::io_error,
                    where() + " reports a capture buffer of " + std::to_string(buffer.length) + " bytes");
    }
    void* start = io_->map(fd_, buffer.length, buffer.m.offset);
    if (!start) throw Failure(failure_number::io_error, where() + ": a capture buffer could not be mapped");
    // buffers_ is indexed by the driver's buffer index; take_ready_frames() relies on this.
    buffers_.push_back({start, buffer.length});
  }
  // Buffers are queued only after every one is mapped, so a mapping failure leaves none queued.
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

  // Per-run state (converter, rate cap, counters, skip reason) is reset before the thread that
  // uses it starts.
  converter_.configure(active_, crop_width_, crop_height_);
  limiter_.set_limit(frame_rate_limit_);
  damaged_buffers_.store(0, std::memory_order_relaxed);
  unconvertible_frames_.store(0, std::memory_order_relaxed);
  {
    std::lock_guard lock(skip_mutex_);
    last_skip_reason_.clear();
  }
  run_stall_ms_ = stall_timeout_ms();
  run_grace_ms_ = first_frame_grace_ms_;
  // The rate cap sets the queue size when it is set and is lower than the mode's rate, or when the
  // mode's rate is unknown; with a 30 fps mode a cap of 15 gives 15, and a cap of 60 gives 30.
  const double queued_fps = frame_rate_limit_ > 0 && (fps <= 0.0 || frame_rate_limit_ < fps) ? frame_rate_limit_ : fps;
  queue_capacity_ = FrameHandoff::capacity_for(queued_fps, converter_.picture_bytes());
  // Finished frames go to on_frame_, and a reported loss goes to on_device_lost().
  handoff_.open_run(
      queue_capacity_,
      [this](const FrameView& frame) {
        // A copy: the handler may stop or restart this device.
        const FrameHandler handler = on_frame_;
        if (handler) handler(frame);
      },
      [this](const std::string& reason) { on_device_lost(reason); });
  // The thread starts last, after every field it reads has been set.
  thread_.start([this] { capture_loop(); });
}

void V4l2Device::stop() { stop_streaming(); }

void V4l2Device::stop_streaming() {
  // Returns at once when nothing runs, so repeated calls and a loss reported after a stop do
  // nothing.
  if (!running_) return;
  running_ = false;
  // The thread first: nothing touches the driver's buffers once it is gone, and no frame of this
  // run reaches the handler after close_run().
  thread_.stop();
  handoff_.close_run();
  int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  // Results are ignored while tearing down; buffers are unmapped before REQBUFS with count 0
  // releases them.
  io_->ioctl(fd_, VIDIOC_STREAMOFF, &type);
  for (const MappedBuffer& b : buffers_) io_->unmap(b.start, b.length);
  buffers_.clear();
  v4l2_requestbuffers release{};
  release.count = 0;
  release.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  release.memory = V4L2_MEMORY_MMAP;
  io_->ioctl(fd_, VIDIOC_REQBUFS, &release);
}

void V4l2Device::on_device_lost(const std::string& reason) {
  // A loss arriving after stop() or a restart's stop has nothing to end and is not reported.
  if (!running_) return;
  stop_streaming();
  report_stopped("Capture stopped: " + reason);
}

// ---- capture thread -----------------------------------------------------------------------------

void V4l2Device::skip(std::atomic<std::uint64_t>& counter, std::string reason) {
  // The count is relaxed because only its value matters; the reason string needs the mutex because
  // both threads touch it.
  counter.fetch_add(1, std::memory_order_relaxed);
  std::lock_guard lock(skip_mutex_);
  last_skip_reason_ = std::move(reason);
}

std::string V4l2Device::silence_reason(long long silent_ms) const {
  std::string reason = "no usable frame from " + where() + " for " + std::to_string(silent_ms) + " ms";
  // Appends the skip counts so that the message explains why no usable frame arrived.
  if (const std::uint64_t damaged = damaged_buffers(); damaged > 0) {
    reason += "; " + std::to_string(damaged) + " damaged buffers skipped";
  }
  if (const std::uint64_t refused = unconvertible_frames(); refused > 0) {
    std::lock_guard lock(skip_mutex_);
    reason += "; " + std::to_string(refused) + " frames could not be converted (" + last_skip_reason_ + ")";
  }
  return reason;
}

void V4l2Device::capture_loop() {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point started = Clock::now();
  Clock::time_point last_alive = started;
  bool any_frame = false;
  while (!thread_.stop_requested()) {
    // Before the first usable frame the grace is added; with the defaults and a 30 fps mode that
    // is 1000 + 3000 = 4000 ms.
    const long long allowed = run_stall_ms_ + (any_frame ? 0 : run_grace_ms_);
    const long long silent = elapsed_ms(any_frame ? last_alive : started);
    if (silent > allowed) {
      handoff_.report_loss(silence_reason(silent));
      return;
    }
    pollfd waits[2] = {{fd_, POLLIN, 0}, {thread_.wake_fd(), POLLIN, 0}};
    // Waits until just past the silence limit, but at most 100 ms at a time; for example allowed
    // 4000 and silent 3950 give 51.
    const int timeout = static_cast<int>(std::min<long long>(allowed - silent + 1, 100));
    const int ready = ::poll(waits, 2, timeout);
    if (ready < 0) {
      // An interrupted poll is retried, and the silence check runs again first.
      if (errno == EINTR) continue;
      handoff_.report_loss(failed_call_text("waiting for a frame", errno));
      return;
    }
    // A stop request wins over any frames that became ready at the same time.
    if (thread_.stop_requested()) return;
    // A timeout, or a wakeup from the wake descriptor only, leaves nothing to dequeue.
    if (ready == 0 || waits[0].revents == 0) continue;
    const Taken taken = take_ready_frames();
    if (taken.lost) {
      handoff_.report_loss(*taken.lost);
      return;
    }
    if (taken.alive) {
      any_frame = true;
      last_alive = Clock::now();
    }
    if (!taken.any && (waits[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
      // The driver reports an error without a buffer to show for it: wait a little instead of
      // spinning; the silence rule above ends a run that does not recover.
      pollfd stop_only{thread_.wake_fd(), POLLIN, 0};
      ::poll(&stop_only, 1, 10);
    }
  }
}

V4l2Device::Taken V4l2Device::take_ready_frames() {
  Taken taken;
  // Take what is ready now, but no more than there are buffers, so the stop request is looked at
  // between batches even when the driver never runs dry.
  for (std::size_t count = 0; count < buffers_.size(); ++count) {
    v4l2_buffer buffer{};
    buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    buffer.memory = V4L2_MEMORY_MMAP;
    // The descriptor is non-blocking, so EAGAIN means the driver has no more filled buffers.
    const int rc = io_->ioctl(fd_, VIDIOC_DQBUF, &buffer);
    if (rc == -EAGAIN) return taken;
    if (rc == -ENODEV) {
      taken.lost = where() + " was disconnected";
      return taken;
    }
    if (rc != 0) {
      taken.lost = failed_call_text("taking a frame", -rc);
      return taken;
    }
    // The arrival time is taken right after the dequeue, as close to delivery as this loop gets.
    const FrameStamp stamp = stamp_of(buffer, monotonic_mill());
    taken.any = true;
    // Checked before buffers_ is indexed; an index out of range ends the run.
    if (buffer.index >= buffers_.size()) {
      taken.lost = where() + " handed back buffer " + std::to_string(buffer.index) + " of " +
                   std::to_string(buffers_.size());
      return taken;
    }
    const MappedBuffer& mapped = buffers_[buffer.index];
    // A damaged buffer is counted and requeued but does not mark the device alive, so a stream of
    // only damaged buffers still ends by the silence rule.
    if ((buffer.flags & V4L2_BUF_FLAG_ERROR) != 0 || buffer.bytesused == 0 || buffer.bytesused > mapped.length) {
      skip(damaged_buffers_, (buffer.flags & V4L2_BUF_FLAG_ERROR) != 0
                                 ? "the driver flagged a damaged buffer"
                                 : "a buffer filled with " + std::to_string(buffer.bytesused) + " of " +
                                       std::to_string(mapped.length) + " bytes");
    } else if (!limiter_.pass(frame_time_us(buffer, stamp))) {
      taken.alive = true;  // thinned out by the rate cap, but the device is alive
    } else {
      // The slot is sized to the converter's picture for this run before conversion writes into
      // it.
      FrameHandoff::Slot& slot = handoff_.begin_frame();
      slot.pixels.resize(converter_.picture_bytes());
      std::string error;
      const bool converted = converter_.convert(
          static_cast<const std::uint8_t*>(mapped.start), buffer.bytesused, slot.pixels.data(), error,
          [this](const std::uint8_t* src, std::size_t size, std::uint8_t* dst, std::size_t dst_size, std::string& why) {
            return io_->convert_to_bgr24(fd_, active_, src, size, dst, dst_size, why);
          });
      if (converted) {
        slot.width = converter_.width();
        slot.height = converter_.height();
        slot.stride = converter_.stride();
        // The source size is reported only for cropped pictures and is 0 otherwise.
        slot.source_width = converter_.cropped() ? converter_.frame_width() : 0;
        slot.source_height = converter_.cropped() ? converter_.frame_height() : 0;
        slot.stamp = stamp;
        handoff_.publish();
        taken.alive = true;
      } else {
        // The slot is given up so that an unconverted picture is never published.
        handoff_.cancel();
        skip(unconvertible_frames_, error);
      }
    }
    // The picture has been copied out; the driver can fill the buffer again.
    v4l2_buffer again{};
    again.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    again.memory = V4L2_MEMORY_MMAP;
    again.index = buffer.index;
    if (const int q = io_->ioctl(fd_, VIDIOC_QBUF, &again); q != 0) {
      taken.lost = q == -ENODEV ? where() + " was disconnected" : failed_call_text("giving a buffer back", -q);
      return taken;
    }
    // Checked after each buffer so that a stop does not wait for the rest of the batch.
    if (thread_.stop_requested()) return taken;
  }
  return taken;
}

}  // namespace runora
