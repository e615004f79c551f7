/*
 * A scripted V4L2 device that the camera backend drives through the same calls it makes on a real
 * device. open_device hands out eventfd descriptors, and ioctl answers the format queries. Buffers
 * are filled from the recorded frames when REQBUFS grants them, and QBUF and DQBUF pass buffer
 * indices back and forth. make_frame_ready stamps a frame and signals the streaming descriptor,
 * and map exposes a buffer by its offset. Every entry point takes the recursive mutex, which lets
 * libv4lconvert's creation and conversion call back into ioctl while convert_to_bgr24 already
 * holds it.
 */
#include "recorded_yuyv_io.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <libv4l-plugin.h>
#include <libv4lconvert.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>

#include "recorded_yuyv_frame.h"
#include "capture/v4l2_bgr_conversion.h"

namespace runora::bench {
namespace {

constexpr const char* kPath = "/dev/video0";
// QUERYBUF gives buffer i the offset i * kOffsetStep, and map divides by it again: buffer 3 gets
// 0x3000000 and maps back to index 3. At most 8 buffers keeps every offset within 32 bits.
constexpr std::int64_t kOffsetStep = 0x1000000;  // mapping offsets of consecutive buffers

template <std::size_t N>
void put_text(std::uint8_t (&field)[N], const char* text) {
  // The field is zeroed and at most N - 1 bytes are copied, so the text stays null-terminated and
  // longer text is cut short.
  std::memset(field, 0, N);
  std::memcpy(field, text, std::min(N - 1, std::strlen(text)));
}

// libv4lconvert's questions about the device, answered by the scripted device.
int converter_ioctl(void* device, int fd, unsigned long request, void* arg) {
  // The device layer returns a negative errno, but libv4lconvert expects -1 with errno set, so
  // -EINVAL becomes -1 with errno EINVAL.
  const int rc = static_cast<RecordedYuyvIo*>(device)->ioctl(fd, request, arg);
  if (rc == 0) return 0;
  errno = -rc;
  return -1;
}

// The ops are built once and shared by every converter; only ioctl is set, and the other members
// stay zero.
const libv4l_dev_ops& converter_device_ops() {
  static const libv4l_dev_ops ops = [] {
    libv4l_dev_ops o{};
    o.ioctl = converter_ioctl;
    return o;
  }();
  return ops;
}

}  // namespace

RecordedYuyvIo::RecordedYuyvIo() {
  // Seeds 1 to kRecordedFrames give each recorded frame different noise and drift.
  for (std::uint32_t i = 0; i < kRecordedFrames; ++i) recorded_.push_back(recorded_yuyv_frame(kWidth, kHeight, i + 1));
}

RecordedYuyvIo::~RecordedYuyvIo() {
  // It iterates over a copy because close_device erases from open_.
  for (const int fd : std::set<int>(open_)) close_device(fd);
}

void RecordedYuyvIo::forget_converter(int fd) {
  const auto converter = converters_.find(fd);
  if (converter == converters_.end()) return;
  v4lconvert_destroy(converter->second);
  converters_.erase(converter);
}

v4l2_pix_format RecordedYuyvIo::yuyv_format() {
  v4l2_pix_format pix{};
  pix.width = kWidth;
  pix.height = kHeight;
  pix.pixelformat = V4L2_PIX_FMT_YUYV;
  pix.field = V4L2_FIELD_NONE;
  pix.bytesperline = kWidth * 2;
  pix.sizeimage = kWidth * kHeight * 2;
  pix.colorspace = V4L2_COLORSPACE_REC709;
  return pix;
}

std::vector<std::string> RecordedYuyvIo::device_paths() { return {kPath}; }


int RecordedYuyvIo::open_device(const std::string& path) {
  std::lock_guard lock(mutex_);
  // Only the one scripted path opens; any other path gets -ENOENT.
  if (path != kPath) return -ENOENT;
  // A real descriptor, so the event loop can watch it and libv4lconvert can be given it.
  const int fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (fd < 0) return -errno;
  open_.insert(fd);
  return fd;
}

void RecordedYuyvIo::close_device(int fd) {
  std::lock_guard lock(mutex_);
  // An unknown or already closed descriptor is ignored, so a second close does not close anything
  // again.
  if (open_.erase(fd) == 0) return;
  forget_converter(fd);
  ::close(fd);
}

void RecordedYuyvIo::make_frame_ready() {
  std::lock_guard lock(mutex_);
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // The stamp is queued even while not streaming; only the eventfd signal needs a streaming
  // descriptor.
  ready_times_us_.push_back(static_cast<std::int64_t>(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000);
  if (streaming_fd_ >= 0) {
    const std::uint64_t one = 1;
    // Adding 1 to the eventfd counter makes the descriptor readable for the capture thread's event
    // loop.
    [[maybe_unused]] const ssize_t n = ::write(streaming_fd_, &one, sizeof one);
  }
}

std::uint64_t RecordedYuyvIo::frames_dequeued() const {
  std::lock_guard lock(mutex_);
  return dequeued_;
}

int RecordedYuyvIo::dequeue(v4l2_buffer& buffer) {
  // This answers -EAGAIN, as a nonblocking driver does, when streaming is off, no frame is ready
  // or no buffer is queued. A ready stamp waits until a buffer is queued.
  if (!streaming_ || ready_times_us_.empty() || driver_owned_.empty()) return -EAGAIN;
  const std::int64_t time_us = ready_times_us_.front();
  ready_times_us_.pop_front();
  // The eventfd is drained only when the last pending stamp is taken, so the descriptor stays
  // readable while frames remain.
  if (ready_times_us_.empty()) {
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t n = ::read(streaming_fd_, &count, sizeof count);
  }
  ++dequeued_;
  // Buffers come back in the order they were queued.
  const std::uint32_t index = driver_owned_.front();
  driver_owned_.pop_front();
  buffer.index = index;
  // The buffer already holds its full frame from REQBUFS, so nothing is copied here.
  buffer.bytesused = static_cast<std::uint32_t>(buffers_[index].size());
  buffer.flags = V4L2_BUF_FLAG_MAPPED | V4L2_BUF_FLAG_DONE | V4L2_BUF_FLAG_TIMESTAMP_MONOTONIC |
                 V4L2_BUF_FLAG_TSTAMP_SRC_EOF;
  buffer.timestamp.tv_sec = static_cast<time_t>(time_us / 1'000'000);
  buffer.timestamp.tv_usec = static_cast<suseconds_t>(time_us % 1'000'000);
  return 0;
}

int RecordedYuyvIo::ioctl(int fd, unsigned long request, void* arg) {
  std::lock_guard lock(mutex_);
  if (open_.count(fd) == 0) return -EBADF;
  switch (request) {
    case VIDIOC_QUERYCAP: {
      auto& cap = *static_cast<v4l2_capability*>(arg);
      cap = {};
      put_text(cap.card, "USB3 HDMI Capture");
      put_text(cap.driver, "uvcvideo");
      put_text(cap.bus_info, "usb-0000:00:14.0-2");
      cap.device_caps = V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_STREAMING;
      cap.capabilities = cap.device_caps | V4L2_CAP_DEVICE_CAPS;
      return 0;
    }
    case VIDIOC_ENUM_FMT: {
      auto& desc = *static_cast<v4l2_fmtdesc*>(arg);
      if (desc.type != V4L2_BUF_TYPE_VIDEO_CAPTURE || desc.index != 0) return -EINVAL;
      desc.pixelformat = V4L2_PIX_FMT_YUYV;
      desc.flags = 0;
      return 0;
    }
    case VIDIOC_ENUM_FRAMESIZES: {
      auto& size = *static_cast<v4l2_frmsizeenum*>(arg);
      if (size.pixel_format != V4L2_PIX_FMT_YUYV || size.index != 0) return -EINVAL;
      size.type = V4L2_FRMSIZE_TYPE_DISCRETE;
      size.discrete = {kWidth, kHeight};
      return 0;
    }
    case VIDIOC_ENUM_FRAMEINTERVALS: {
      auto& ival = *static_cast<v4l2_frmivalenum*>(arg);
      if (ival.pixel_format != V4L2_PIX_FMT_YUYV || ival.width != kWidth || ival.height != kHeight || ival.index != 0) {
        return -EINVAL;
      }
      ival.type = V4L2_FRMIVAL_TYPE_DISCRETE;
      ival.discrete = {1, 50};
      return 0;
    }
    case VIDIOC_S_FMT:
      // S_FMT ignores the requested format and always reports the one YUYV mode as accepted.
      static_cast<v4l2_format*>(arg)->fmt.pix = yuyv_format();  // the stick streams this mode only
      return 0;
    case VIDIOC_S_PARM:
      static_cast<v4l2_streamparm*>(arg)->parm.capture.timeperframe = {1, 50};
      return 0;
    case VIDIOC_REQBUFS: {
      auto& req = *static_cast<v4l2_requestbuffers*>(arg);
      // Buffers cannot be reallocated while streaming.
      if (streaming_) return -EBUSY;
      buffers_.clear();
      driver_owned_.clear();
      // The count is capped at 8, and buffer i holds recorded frame i mod 4, so buffers 0 and 4
      // carry the same picture. A count of 0 frees every buffer.
      req.count = std::min<std::uint32_t>(req.count, 8);
      for (std::uint32_t i = 0; i < req.count; ++i) buffers_.push_back(recorded_frame(i));
      return 0;
    }
    case VIDIOC_QUERYBUF: {
      auto& b = *static_cast<v4l2_buffer*>(arg);
      if (b.index >= buffers_.size()) return -EINVAL;
      b.length = static_cast<std::uint32_t>(buffers_[b.index].size());
      b.m.offset = static_cast<std::uint32_t>(b.index * kOffsetStep);
      return 0;
    }
    case VIDIOC_QBUF: {
      const auto& b = *static_cast<const v4l2_buffer*>(arg);
      if (b.index >= buffers_.size()) return -EINVAL;
      // Queuing a buffer the driver already holds is refused.
      if (std::find(driver_owned_.begin(), driver_owned_.end(), b.index) != driver_owned_.end()) return -EINVAL;
      driver_owned_.push_back(b.index);
      return 0;
    }
    case VIDIOC_DQBUF:
      return dequeue(*static_cast<v4l2_buffer*>(arg));
    case VIDIOC_STREAMON:
      streaming_ = true;
      streaming_fd_ = fd;
      return 0;
    case VIDIOC_STREAMOFF:
      // STREAMOFF gives every queued buffer back and drops the frames still pending.
      streaming_ = false;
      streaming_fd_ = -1;
      driver_owned_.clear();
      ready_times_us_.clear();
      return 0;
    default:
      // Any request not handled above gets -ENOTTY.
      return -ENOTTY;
  }
}

void* RecordedYuyvIo::map(int fd, std::size_t length, std::int64_t offset) {
  std::lock_guard lock(mutex_);
  // The offset must be a multiple of kOffsetStep and the length must equal the buffer's size;
  // otherwise the result is nullptr.
  if (open_.count(fd) == 0 || offset % kOffsetStep != 0) return nullptr;
  const auto index = static_cast<std::size_t>(offset / kOffsetStep);
  if (index >= buffers_.size() || buffers_[index].size() != length) return nullptr;
  return buffers_[index].data();
}

// Buffers stay owned by buffers_ until the next REQBUFS or destruction, so there is nothing to
// release here.
void RecordedYuyvIo::unmap(void*, std::size_t) {}

// The real device layer's conversion, call for call; only the converter is made over this device.
std::int64_t RecordedYuyvIo::convert_to_bgr24(int fd, const v4l2_pix_format& source, const std::uint8_t* src,
                                              std::size_t src_size, std::uint8_t* dst, std::size_t dst_size,
                                              std::string& error) {
  std::lock_guard lock(mutex_);
  // Sizes above INT_MAX are refused before any converter is involved.
  if (src_size > INT_MAX || dst_size > INT_MAX) {
    error = "frame too large to convert";
    return -1;
  }
  if (open_.count(fd) == 0) {
    error = "the device is not open";
    return -1;
  }
  // The lookup inserts an empty entry, so the converter is created once per descriptor and then
  // reused. Creating it calls back into ioctl under the held lock.
  v4lconvert_data*& converter = converters_[fd];
  if (!converter) converter = v4lconvert_create_with_dev_ops(fd, this, &converter_device_ops());
  if (!converter) {
    // The failed entry is removed so that the next call tries to create the converter again.
    converters_.erase(fd);
    error = "the frame converter could not be created";
    return -1;
  }
  return convert_frame_to_bgr24(converter, source, src, src_size, dst, dst_size, error);
}

}  // namespace runora::bench
