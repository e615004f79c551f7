/*
 * Emulates a V4L2 camera machine in memory so device code can be tested without hardware.
 * open_device hands out a real eventfd per open, and ioctl routes each request on that descriptor
 * to the scripted node. Streaming follows a simple buffer cycle. REQBUFS allocates buffers of the
 * size set by S_FMT, and QBUF moves an index into driver_owned_. Then push_frame adds to pending_,
 * and DQBUF pairs the oldest of each and copies the frame in. The eventfd is kept readable exactly
 * while a frame waits. Every entry point takes the recursive mutex, so internal helpers that
 * signal or dequeue run under the caller's lock.
 */
#include "fake_v4l2_io.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace runora::test {
namespace {

// Spacing between mmap offsets: buffer i is announced at offset i * kOffsetStep and map divides
// back, so index 3 is offset 0x30000.
constexpr std::int64_t kOffsetStep = 0x10000;

// Zero-fills a fixed V4L2 text field and copies at most N bytes of text, truncating longer names.
template <std::size_t N>
void put_text(std::uint8_t (&field)[N], const std::string& text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), std::min(N, text.size()));  // a full-width text has no NUL
}

// Only the two 24-bit RGB orders take 3 bytes per pixel; every other uncompressed format is
// treated as 2 bytes, as YUYV and UYVY are.
std::uint32_t bytes_per_pixel(std::uint32_t fourcc) {
  return fourcc == V4L2_PIX_FMT_BGR24 || fourcc == V4L2_PIX_FMT_RGB24 ? 3 : 2;
}

}  // namespace

// Closes every eventfd still open, so a test that forgets close_device leaks no descriptors.
FakeV4l2Io::~FakeV4l2Io() {
  for (const auto& [fd, node] : open_) ::close(fd);
}

// Each byte is (r*7 + c*3 + ch) % 251, so a shifted, flipped or swapped copy shows up; for example
// row 1, column 2, channel 0 gives 13.
std::vector<std::uint8_t> numbered_bgr_frame(std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width) * height * 3);
  for (std::uint32_t r = 0; r < height; ++r) {
    for (std::uint32_t c = 0; c < width; ++c) {
      for (std::uint32_t ch = 0; ch < 3; ++ch) {
        bytes[(static_cast<std::size_t>(r) * width + c) * 3 + ch] = static_cast<std::uint8_t>((r * 7 + c * 3 + ch) % 251);
      }
    }
  }
  return bytes;
}

// Lists every scripted node's path, including ones whose open will fail, so callers must filter by
// opening.
std::vector<std::string> FakeV4l2Io::device_paths() {
  std::lock_guard lock(mutex_);
  std::vector<std::string> paths;
  for (const FakeV4l2Node& n : nodes) paths.push_back(n.path);
  return paths;
}

// Finds the first node with this path, and the scripted open_error is returned negated in the same
// -errno style as the other failures. The eventfd is nonblocking so signal's drain never stalls,
// and open_ records the node index, not a pointer, because nodes may reallocate.
int FakeV4l2Io::open_device(const std::string& path) {
  std::lock_guard lock(mutex_);
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i].path != path) continue;
    if (nodes[i].open_error != 0) return -nodes[i].open_error;
    const int fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (fd < 0) return -errno;
    open_[fd] = i;
    ++open_descriptors;
    return fd;
  }
  // No node with this path, which is also what a test sees after clearing nodes between listing
  // and opening.
  return -ENOENT;
}

// An unknown or already closed descriptor is ignored, so double closes neither close a foreign fd
// nor drive open_descriptors below the real count.
void FakeV4l2Io::close_device(int fd) {
  std::lock_guard lock(mutex_);
  if (open_.erase(fd) == 0) return;
  ::close(fd);
  --open_descriptors;
}

// Caller must hold mutex_; an fd from another fake or from close_device yields nullptr.
const FakeV4l2Node* FakeV4l2Io::node_of(int fd) const {
  const auto found = open_.find(fd);
  return found == open_.end() ? nullptr : &nodes[found->second];
}

const FakeV4l2Format* FakeV4l2Io::format_of(const FakeV4l2Node& node, std::uint32_t fourcc) const {
  for (const FakeV4l2Format& f : node.formats) {
    if (f.fourcc == fourcc) return &f;
  }
  return nullptr;
}

// An eventfd is readable while its counter is nonzero. Writing 1 makes it readable, and several
// writes just add up. One read resets the counter to zero, and on an already zero counter the
// nonblocking read just fails, leaving it unreadable.
void FakeV4l2Io::signal(int fd, bool readable) {
  if (fd < 0) return;
  if (readable) {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(fd, &one, sizeof one);
  } else {
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t n = ::read(fd, &count, sizeof count);
  }
}

// The injected error is consumed by the next DQBUF whether or not a frame waits; waking the poller
// lets the capture thread reach that DQBUF at once.
void FakeV4l2Io::fail_next_dequeue(int error) {
  std::lock_guard lock(mutex_);
  dequeue_error_ = error;
  // A waiting reader should find out now.
  if (streaming_) signal(streaming_fd_, true);
}

// Consumed by the next QBUF before any index check, so even an invalid QBUF returns this error
// once.
void FakeV4l2Io::fail_next_queue(int error) {
  std::lock_guard lock(mutex_);
  queue_error_ = error;
}

void FakeV4l2Io::refuse_conversion(bool refuse) {
  std::lock_guard lock(mutex_);
  refuse_conversion_ = refuse;
}

std::size_t FakeV4l2Io::requeued_count() const {
  std::lock_guard lock(mutex_);
  return requeued.size();
}

std::size_t FakeV4l2Io::frames_pending() const {
  std::lock_guard lock(mutex_);
  return pending_.size();
}

// Frames queue up even before STREAMON, and STREAMON then makes the descriptor readable.
void FakeV4l2Io::push_frame(FakeV4l2Frame frame) {
  std::lock_guard lock(mutex_);
  pending_.push_back(std::move(frame));
  if (streaming_) signal(streaming_fd_, true);
}

// Runs only from ioctl with mutex_ held. An injected error wins over every other check and is
// cleared by std::exchange. Without streaming on this fd, a waiting frame and a driver-owned
// buffer, it returns -EAGAIN as a nonblocking driver would. Otherwise it takes the oldest buffer
// and oldest frame, copying no more than the buffer holds.
int FakeV4l2Io::dequeue(int fd, v4l2_buffer& buffer) {
  if (dequeue_error_ != 0) return -std::exchange(dequeue_error_, 0);
  if (!streaming_ || fd != streaming_fd_ || pending_.empty() || driver_owned_.empty()) return -EAGAIN;
  const std::uint32_t index = driver_owned_.front();
  driver_owned_.pop_front();
  FakeV4l2Frame frame = std::move(pending_.front());
  pending_.pop_front();
  std::vector<std::uint8_t>& memory = buffers_[index];
  std::memcpy(memory.data(), frame.bytes.data(), std::min(memory.size(), frame.bytes.size()));
  buffer.index = index;
  // bytesused can be scripted independently of the bytes copied, to imitate short or overlong
  // reports; -1 reports the frame's own length.
  buffer.bytesused = static_cast<std::uint32_t>(frame.bytes_used >= 0 ? frame.bytes_used
                                                                      : static_cast<std::int64_t>(frame.bytes.size()));
  buffer.flags = frame.flags;
  // Splits microseconds into timeval parts, for example 2'500'000 becomes 2 s and 500000 us.
  buffer.timestamp.tv_sec = frame.time_us / 1'000'000;
  buffer.timestamp.tv_usec = frame.time_us % 1'000'000;
  // The descriptor stays readable while frames remain, and only the last dequeue drains it.
  if (pending_.empty()) signal(fd, false);
  return 0;
}

int FakeV4l2Io::ioctl(int fd, unsigned long request, void* arg) {
  std::lock_guard lock(mutex_);
  const FakeV4l2Node* node = node_of(fd);
  if (!node) return -EBADF;
  switch (request) {
    case VIDIOC_QUERYCAP: {
      auto& cap = *static_cast<v4l2_capability*>(arg);
      cap = {};
      put_text(cap.card, node->card);
      put_text(cap.driver, node->driver);
      put_text(cap.bus_info, node->bus);
      cap.device_caps = node->capabilities;
      // capabilities always carries META_CAPTURE and DEVICE_CAPS, so only device_caps tells a
      // metadata node from a capture node.
      cap.capabilities = node->capabilities | V4L2_CAP_DEVICE_CAPS | V4L2_CAP_META_CAPTURE;
      return 0;
    }
    case VIDIOC_ENUM_FMT: {
      auto& desc = *static_cast<v4l2_fmtdesc*>(arg);
      // An index past the list ends enumeration with EINVAL, as the kernel does.
      if (desc.type != V4L2_BUF_TYPE_VIDEO_CAPTURE || desc.index >= node->formats.size()) return -EINVAL;
      desc.pixelformat = node->formats[desc.index].fourcc;
      desc.flags = node->formats[desc.index].flags;
      return 0;
    }
    case VIDIOC_ENUM_FRAMESIZES: {
      auto& size = *static_cast<v4l2_frmsizeenum*>(arg);
      const FakeV4l2Format* f = format_of(*node, size.pixel_format);
      if (!f) return -EINVAL;
      // A stepwise format answers only index 0 with its whole range; a discrete one answers one
      // listed size per index.
      if (f->stepwise) {
        if (size.index != 0) return -EINVAL;
        size.type = V4L2_FRMSIZE_TYPE_STEPWISE;
        size.stepwise = f->range;
        return 0;
      }
      if (size.index >= f->sizes.size()) return -EINVAL;
      size.type = V4L2_FRMSIZE_TYPE_DISCRETE;
      size.discrete = {f->sizes[size.index].width, f->sizes[size.index].height};
      return 0;
    }
    case VIDIOC_ENUM_FRAMEINTERVALS: {
      auto& ival = *static_cast<v4l2_frmivalenum*>(arg);
      const FakeV4l2Format* f = format_of(*node, ival.pixel_format);
      if (!f) return -EINVAL;
      // Rates exist only for listed discrete sizes, so a stepwise format with no sizes has no
      // intervals, and a size with an empty list fails at index 0.
      for (const FakeV4l2Size& s : f->sizes) {
        if (s.width != ival.width || s.height != ival.height) continue;
        if (ival.index >= s.intervals.size()) return -EINVAL;
        ival.type = V4L2_FRMIVAL_TYPE_DISCRETE;
        ival.discrete = s.intervals[ival.index];
        return 0;
      }
      return -EINVAL;
    }
    case VIDIOC_G_FMT:
      return -EINVAL;
    case VIDIOC_S_FMT: {
      auto& format = *static_cast<v4l2_format*>(arg);
      v4l2_pix_format& pix = format.fmt.pix;
      // Like a driver, an unsupported pixel format is replaced by the node's first format; a node
      // with no formats keeps the request.
      if (!format_of(*node, pix.pixelformat) && !node->formats.empty()) pix.pixelformat = node->formats[0].fourcc;
      pix.field = V4L2_FIELD_NONE;
      if (pix.pixelformat == V4L2_PIX_FMT_NV12) {
        pix.bytesperline = pix.width;
        // NV12 is a full luma plane plus half-size chroma, for example 640x480 gives 460800 bytes.
        pix.sizeimage = pix.width * pix.height * 3 / 2;
      } else if (pix.pixelformat == V4L2_PIX_FMT_MJPEG) {
        pix.bytesperline = 0;  // compressed: no rows
        // A guessed upper bound for a compressed frame: two bytes per pixel.
        pix.sizeimage = pix.width * pix.height * 2;
      } else {
        pix.bytesperline = pix.width * bytes_per_pixel(pix.pixelformat);
        pix.sizeimage = pix.bytesperline * pix.height;
      }
      // Buffers allocated by REQBUFS take their size from here, so S_FMT has to come first.
      set_format = pix;
      return 0;
    }
    case VIDIOC_S_PARM:
      set_interval = static_cast<v4l2_streamparm*>(arg)->parm.capture.timeperframe;
      return 0;
    // Refused while streaming. Any call drops all old buffers and queue entries, and count 0 only
    // frees them. grant_buffers can force a different count, and at most 64 buffers are allocated.
    case VIDIOC_REQBUFS: {
      auto& req = *static_cast<v4l2_requestbuffers*>(arg);
      if (streaming_) return -EBUSY;
      buffers_.clear();
      driver_owned_.clear();
      if (req.count == 0) return 0;
      req.count = grant_buffers != 0 ? grant_buffers : req.count;
      buffers_.assign(std::min<std::uint32_t>(req.count, 64), std::vector<std::uint8_t>(set_format.sizeimage));
      return 0;
    }
    case VIDIOC_QUERYBUF: {
      auto& b = *static_cast<v4l2_buffer*>(arg);
      if (b.index >= buffers_.size()) return -EINVAL;
      b.length = static_cast<std::uint32_t>(buffers_[b.index].size());
      // The offset map expects back, as index * kOffsetStep.
      b.m.offset = static_cast<std::uint32_t>(b.index * kOffsetStep);
      return 0;
    }
    case VIDIOC_QBUF: {
      auto& b = *static_cast<v4l2_buffer*>(arg);
      if (queue_error_ != 0) return -std::exchange(queue_error_, 0);
      if (b.index >= buffers_.size()) return -EINVAL;
      // Queuing a buffer the driver already owns is refused, so a double QBUF is caught.
      if (std::find(driver_owned_.begin(), driver_owned_.end(), b.index) != driver_owned_.end()) return -EINVAL;
      driver_owned_.push_back(b.index);
      // Buffers queued before STREAMON are the initial fill and are not recorded; only later
      // returns count as requeued.
      if (streaming_) requeued.push_back(b.index);
      return 0;
    }
    case VIDIOC_DQBUF:
      return dequeue(fd, *static_cast<v4l2_buffer*>(arg));
    // A second STREAMON just moves streaming to the new fd and counts again; pending frames make
    // it readable at once.
    case VIDIOC_STREAMON:
      streaming_ = true;
      streaming_fd_ = fd;
      ++stream_ons;
      if (!pending_.empty()) signal(fd, true);
      return 0;
    case VIDIOC_STREAMOFF:
      // Drains the old descriptor so a poller stops waking. All buffers return to the program, and
      // frames not yet dequeued are dropped.
      if (streaming_) signal(streaming_fd_, false);
      streaming_ = false;
      streaming_fd_ = -1;
      ++stream_offs;
      driver_owned_.clear();
      pending_.clear();  // what the camera sent meanwhile is gone
      return 0;
    default:
      return -ENOTTY;
  }
}

void* FakeV4l2Io::map(int fd, std::size_t length, std::int64_t offset) {
  std::lock_guard lock(mutex_);
  // Accepts only an open descriptor, an offset from QUERYBUF and the exact buffer length. The
  // pointer refers to buffers_ memory and stays valid only until the next REQBUFS replaces the
  // buffers.
  if (!node_of(fd) || offset % kOffsetStep != 0) return nullptr;
  const auto index = static_cast<std::size_t>(offset / kOffsetStep);
  if (index >= buffers_.size() || buffers_[index].size() != length) return nullptr;
  ++mapped;
  return buffers_[index].data();
}

// Counts down regardless of arguments; tests read mapped to see that every map was undone.
void FakeV4l2Io::unmap(void*, std::size_t) {
  std::lock_guard lock(mutex_);
  --mapped;
}

std::int64_t FakeV4l2Io::convert_to_bgr24(int, const v4l2_pix_format& source, const std::uint8_t* src,
                                          std::size_t src_size, std::uint8_t* dst, std::size_t dst_size,
                                          std::string& error) {
  std::lock_guard lock(mutex_);
  // A packed BGR24 picture of the full frame, for example 4x2 pixels needs 24 bytes.
  const std::size_t needed = static_cast<std::size_t>(source.width) * source.height * 3;
  // A scripted refusal takes precedence over every format.
  if (refuse_conversion_) {
    error = "corrupt frame";
    return -1;
  }
  if (source.pixelformat != V4L2_PIX_FMT_BGR24) {
    // Other formats stand for pictures the converter made: a mid grey.
    std::memset(dst, 128, std::min(needed, dst_size));
    return static_cast<std::int64_t>(std::min(needed, dst_size));
  }
  // BGR24 is copied verbatim, but only when both sides hold a whole frame.
  if (src_size < needed || dst_size < needed) {
    error = "short frame";
    return -1;
  }
  std::memcpy(dst, src, needed);
  return static_cast<std::int64_t>(needed);
}

}  // namespace runora::test
