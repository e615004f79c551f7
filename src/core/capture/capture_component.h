#pragma once
// The capture component: lists the video sources ("video:1" to "video:10"), opens and configures
// one, runs capture and hands every frame to one registered sink on the user-interface thread.
// Backends (cameras, capture cards, the track simulator) live in capture/sources/; this header is
// the shape the capture channel and the source selection work against, and the fake for tests
// implements it too.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace runora {

// One format a source offers. The frame interval is the average frame time in 100-ns units, as the
// format texts and the interval limits are computed from it.
struct VideoFormat {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int64_t frame_interval_100ns = 0;
  bool interlaced = false;  // each frame holds two fields, the second 1/(2*fps) later
  std::string pixel_format; // the source's own pixel format, for example "YUYV" or "BGR24"

  // Frames per second, 0 when the interval is not positive.
  double fps() const;

  friend bool operator==(const VideoFormat&, const VideoFormat&) = default;
};

// The clock a device's own time stamp of a frame is read from.
enum class DeviceStampClock : std::uint8_t {
  none,       // the device gives no time stamp
  monotonic,  // the clock the timer (timeGetTime) reads, so the stamp is a timer reading
  other,      // a clock of its own, or stamps copied from elsewhere: not comparable with the timer
};

// When a frame was taken, as far as the device and the program know.
struct FrameStamp {
  DeviceStampClock clock = DeviceStampClock::none;
  // The device's stamp in the timer's wrapping milliseconds; meaningful for the monotonic clock.
  std::int32_t device_mill = 0;
  // The device stamps a frame when its exposure starts (else when the frame is complete).
  bool start_of_exposure = false;
  // Timer milliseconds when the program took the frame from the device; nothing when the frame is
  // handed over the moment it arrives.
  std::optional<std::int32_t> arrival_mill;
};

// One delivered frame: 24-bit blue-green-red pixels, rows bottom-up (the first row in memory is the
// bottom of the picture), each row `stride` bytes, a multiple of 4. Valid only during the callback.
struct FrameView {
  FrameView() = default;
  FrameView(const std::uint8_t* pixels_, std::int32_t width_, std::int32_t height_, std::int32_t stride_)
      : pixels(pixels_), width(width_), height(height_), stride(stride_) {}

  const std::uint8_t* pixels = nullptr;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t stride = 0;
  // Set when the source handed only the centred crop window asked for (crop_frames_to): the size of
  // the camera's whole picture. 0 when the frame is the whole picture.
  std::int32_t source_width = 0;
  std::int32_t source_height = 0;
  FrameStamp stamp;

  std::size_t size_bytes() const {
    return static_cast<std::size_t>(stride) * static_cast<std::size_t>(height < 0 ? 0 : height);
  }
};

// What a running source lost on the way, since its last start.
struct CaptureCounters {
  // Finished frames dropped because the user-interface thread fell behind and the queue was full.
  std::uint64_t dropped = 0;
  // Frames the device delivered damaged, short, oversized or unconvertible.
  std::uint64_t skipped = 0;
  std::string last_skip_reason;
};

// Friendly name and description of a source, as the source list shows them.
struct CaptureSourceInfo {
  std::string friendly_name;
  std::string description;
};

// The source number of a name "video:n" for n = 1 to 10; nothing for any other text.
std::optional<int> capture_source_number(std::string_view name);

class CaptureComponent {
 public:
  using FrameSink = std::function<void(const FrameView& frame)>;
  using StopSink = std::function<void(const std::string& reason)>;
  static constexpr int kMaxSources = 10;

  CaptureComponent() = default;
  CaptureComponent(const CaptureComponent&) = delete;
  CaptureComponent& operator=(const CaptureComponent&) = delete;
  virtual ~CaptureComponent() = default;

  // Registers the one frame sink; the answer is a cookie, never 0. A second registration replaces
  // the first sink and gives a new cookie.
  int advise(FrameSink sink);
  // Removes the sink registered under the cookie; any other cookie is ignored.
  void unadvise(int cookie);
  bool advised() const { return static_cast<bool>(sink_); }
  // Told when capture stops by itself (the source was unplugged or stopped delivering frames);
  // last_error() then holds the same reason.
  void set_stop_sink(StopSink sink) { stop_sink_ = std::move(sink); }

  // Opens source "video:n". False when there is no such source (searches stop there); the source
  // opened before, if any, then stays open. A running capture is stopped first.
  virtual bool open_source(std::string_view name) = 0;
  // The open source; throws Failure when none is open.
  virtual CaptureSourceInfo source_info() const = 0;
  virtual std::vector<VideoFormat> formats() const = 0;
  // Selects the format of that index for the next run. An index the source does not have
  // (including -1) keeps the format in use and says so in last_error().
  virtual void set_format(int index) = 0;
  // The format frames are delivered in; nothing while no source is open.
  virtual std::optional<VideoFormat> format_in_use() const = 0;
  // Caps the delivered frame rate (0 lifts the cap); a source slower than the cap is unchanged.
  virtual void limit_frame_rate(int max_fps) = 0;
  // From the next run on, hand only the centred window of this size of every frame (the channel's
  // crop), so that only what is kept is converted; 0 x 0 hands whole frames. A source may still
  // hand whole frames (the window does not fit the picture, or the source cannot crop): frames
  // say which they are (FrameView::source_width).
  virtual void crop_frames_to(std::int32_t width, std::int32_t height) {
    (void)width;
    (void)height;
  }
  // Frames dropped or skipped since the last run.
  virtual CaptureCounters counters() const { return {}; }
  // Frames reach the sink from run() until stop(). run() on a running component restarts it;
  // stop() on a stopped one does nothing. Throws Failure when no source is open.
  virtual void run() = 0;
  virtual void stop() = 0;
  virtual bool running() const = 0;
  // Text of the last problem the component met; empty when the last operation went well.
  const std::string& last_error() const { return last_error_; }
  // The component's own build text.
  virtual std::string build_number() const = 0;

  // Named properties as the channel and the source selection ask for them:
  //   get "sourceFriendlyName", "sourceDescription", "numprops" (format count), "MaxInterval" and
  //   "MinInterval" (longest and shortest frame interval of the source in 100-ns units, "0" until
  //   set "GetIntervals" has been sent), "BuildNumber";
  //   set "GetIntervals" (any value), "CaptureFps" (frame-rate cap), "SetFormat" (format index).
  // The memory-address properties of older components have typed forms here: formats() and
  // format_in_use(). Unknown names and values that are not whole numbers throw Failure.
  std::string get(std::string_view name);
  void set(std::string_view name, std::string_view value);

 protected:
  // Hands one frame to the sink. A failure inside the sink loses that frame only: it is kept as the
  // last error and the next frame is delivered as usual.
  void deliver(const FrameView& frame);
  void set_last_error(std::string text) { last_error_ = std::move(text); }
  // For backends: the source stopped on its own; keeps the reason and tells the stop sink.
  void stopped_by_source(const std::string& reason);
  // Forgets the frame intervals read with "GetIntervals" (a new source was opened).
  void forget_intervals() { intervals_.reset(); }

 private:
  struct Intervals {
    std::int64_t longest = 0;
    std::int64_t shortest = 0;
  };
  FrameSink sink_;
  StopSink stop_sink_;
  int cookie_ = 0;
  int last_cookie_ = 0;
  std::optional<Intervals> intervals_;
  std::string last_error_;
};

}  // namespace runora
