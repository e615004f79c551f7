// Streaming from a scripted V4L2 device on the device's capture thread: bottom-up BGR frames,
// damaged buffers, an unplugged or silent device, the rate cap, a handler that stops capture, and
// the queue to the user-interface thread when that thread falls behind.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

#include "capture/capture_source_registry.h"
#include "capture/device_capture_component.h"
#include "capture/frame_rate_limiter.h"
#include "capture/v4l2_device.h"
#include "capture/v4l2_provider.h"
#include "fake_v4l2_io.h"
#include "infra/failure.h"
#include "platform/clock.h"
#include "streaming_fixture.h"
#include "support/core_app.h"

namespace runora {
namespace {

using test::FakeV4l2Frame;
using test::wait_until;

// Holds a copy of each handed frame's fields and pixel bytes, made inside the handler, so the
// checks can run after the handler has returned.
struct Delivered {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t stride = 0;
  std::int32_t source_width = 0;
  FrameStamp stamp;
  std::vector<std::uint8_t> bytes;
};

// A component over one scripted camera streaming BGR24 at `width` x `height`, 50 frames a second.
class V4l2Streaming : public ::testing::Test {
 protected:
  // 35 pixels of BGR are 105 bytes, so each handed row is 108 bytes, with padding bytes at 105,
  // 106 and 107.
  static constexpr std::uint32_t kWidth = 35;  // odd: rows need padding to a multiple of 4 bytes
  static constexpr std::uint32_t kHeight = 39;

  // The application object is made before anything else. The fake node is scripted before the
  // provider is added, so opening "video:1" finds this one camera. The handler is advised before
  // the source opens. A failed ASSERT inside the handler leaves only the lambda, so that frame is
  // not recorded.
  void SetUp() override {
    test::core_app();
    io_->nodes = {test::fake_camera("/dev/video0", "Capture Stick", V4L2_PIX_FMT_BGR24, kWidth, kHeight, 50)};
    registry_.add_provider(std::make_unique<V4l2Provider>(io_));
    component_.advise([this](const FrameView& f) {
      ASSERT_TRUE(on_ui_thread()) << "frames are handed on the user-interface thread";
      delivered_.push_back(
          {f.width, f.height, f.stride, f.source_width, f.stamp, {f.pixels, f.pixels + f.size_bytes()}});
      if (on_frame_) on_frame_();
    });
    component_.set_stop_sink([this](const std::string& reason) { stops_.push_back(reason); });
    ASSERT_TRUE(component_.open_source("video:1"));
  }
  // Stops capture here, so the capture thread is ended before the fixture's members are destroyed.
  void TearDown() override { component_.stop(); }

  // Reaches the V4L2 device behind the component for its counters, limits and thread state.
  V4l2Device& device() { return *dynamic_cast<V4l2Device*>(component_.device()); }
  // True only on the thread that owns the application object, where queued hand-offs run.
  static bool on_ui_thread() { return QThread::currentThread() == QCoreApplication::instance()->thread(); }

  // Every pushed frame carries the same numbered picture. Only the stamp and the flags differ. By
  // default the stamp is marked monotonic.
  void push(std::int64_t time_us, std::uint32_t flags = V4L2_BUF_FLAG_TIMESTAMP_MONOTONIC) {
    io_->push_frame({test::numbered_bgr_frame(kWidth, kHeight), flags, time_us, -1});
  }
  // Waits until the driver has every pushed frame back and the handler has had what it will get.
  void settle(std::size_t requeued) {
    // The >= check lets earlier buffers count, since requeued_count counts every buffer given back
    // to the driver, skipped ones too. The processEvents rounds then run the hand-offs that were
    // queued to this thread.
    ASSERT_TRUE(wait_until([&] { return io_->requeued_count() >= requeued; })) << "the capture thread took no frame";
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }

  // Shared with the provider, so the test scripts the same fake that the device reads and writes.
  std::shared_ptr<test::FakeV4l2Io> io_ = std::make_shared<test::FakeV4l2Io>();
  CaptureSourceRegistry registry_;
  // Declared after registry_, so it is built after the registry and destroyed before it.
  DeviceCaptureComponent component_{registry_};
  // Written only by the handler, which asserts that it runs on the user-interface thread, where
  // the test body also reads it.
  std::vector<Delivered> delivered_;
  std::vector<std::string> stops_;
  // An optional hook run after each frame is recorded. One test uses it to stop capture from
  // inside the handler.
  std::function<void()> on_frame_;
};

// One frame at 20 ms. Source row r must appear at memory row 38 - r, and every padding byte must
// be zero.
TEST_F(V4l2Streaming, frames_arrive_as_bottom_up_bgr_rows_padded_to_four_bytes) {
  component_.run();
  push(20'000);
  settle(1);
  ASSERT_EQ(delivered_.size(), 1u);
  const Delivered& f = delivered_[0];
  EXPECT_EQ(f.width, 35);
  EXPECT_EQ(f.height, 39);
  EXPECT_EQ(f.stride, 108);
  EXPECT_EQ(f.source_width, 0) << "no crop was asked for";
  const std::vector<std::uint8_t> source = test::numbered_bgr_frame(kWidth, kHeight);
  for (std::uint32_t row = 0; row < kHeight; ++row) {
    const std::uint8_t* top_down = source.data() + row * kWidth * 3;
    const std::uint8_t* bottom_up = f.bytes.data() + (kHeight - 1 - row) * 108;
    ASSERT_EQ(std::memcmp(top_down, bottom_up, kWidth * 3), 0) << "row " << row;
    EXPECT_EQ(bottom_up[105] | bottom_up[106] | bottom_up[107], 0) << "padding of row " << row;
  }
}

// An 11 x 20 window of the 35 x 39 frame. source_width reports the full width, 35.
TEST_F(V4l2Streaming, only_the_centred_crop_window_is_handed_when_one_is_asked_for) {
  component_.crop_frames_to(11, 20);
  component_.run();
  push(20'000);
  settle(1);
  ASSERT_EQ(delivered_.size(), 1u);
  const Delivered& f = delivered_[0];
  EXPECT_EQ(f.width, 11);
  EXPECT_EQ(f.height, 20);
  EXPECT_EQ(f.source_width, 35);
  const std::vector<std::uint8_t> source = test::numbered_bgr_frame(kWidth, kHeight);
  // left = 17.5 - 5.5 = 12, top = 19.5 - 10 = 9.5 -> 10 (halves to even).
  for (std::uint32_t y = 0; y < 20; ++y) {
    // Window row y starts at source row 10 + y, column 12. 33 bytes is 11 pixels times 3.
    const std::uint8_t* expected = source.data() + ((10 + y) * kWidth + 12) * 3;
    // The picture is bottom-up, so window row y sits at memory row 19 - y.
    ASSERT_EQ(std::memcmp(f.bytes.data() + (19 - y) * f.stride, expected, 33), 0) << "row " << y;
  }
}

// The four buffers are, in order: error-flagged, overfilled, 100 bytes short, and good. The first
// two count as damaged and the short one as unconvertible, so 3 are skipped. The reason kept is
// that of the last skip.
TEST_F(V4l2Streaming, damaged_short_and_unconvertible_frames_are_skipped_counted_and_given_back) {
  component_.run();
  push(20'000, V4L2_BUF_FLAG_ERROR);
  io_->push_frame({test::numbered_bgr_frame(kWidth, kHeight), 0, 40'000, 1 << 30});  // overfilled
  io_->push_frame({std::vector<std::uint8_t>(100, 1), 0, 60'000, -1});              // short
  push(80'000);
  settle(4);
  EXPECT_EQ(delivered_.size(), 1u);
  EXPECT_EQ(device().damaged_buffers(), 2u);
  EXPECT_EQ(device().unconvertible_frames(), 1u);
  const CaptureCounters counters = component_.counters();
  EXPECT_EQ(counters.skipped, 3u);
  EXPECT_EQ(counters.last_skip_reason, "short frame");
  // Now a full-size frame that the fake refuses to convert is skipped as corrupt. settle(5) passes
  // only because this skipped buffer is given back as well. Skips never stop capture.
  io_->refuse_conversion(true);
  push(100'000);
  settle(5);
  EXPECT_EQ(delivered_.size(), 1u);
  EXPECT_EQ(component_.counters().last_skip_reason, "corrupt frame");
  EXPECT_TRUE(component_.running());
}

TEST_F(V4l2Streaming, an_unplugged_device_stops_capture_after_handing_what_it_delivered_before) {
  component_.run();
  push(20'000);
  push(40'000);
  // Waiting for both buffers to be given back ensures that both frames were taken before the
  // dequeue fails.
  ASSERT_TRUE(wait_until([&] { return io_->requeued_count() == 2; }));
  io_->fail_next_dequeue(ENODEV);
  ASSERT_TRUE(wait_until([&] { return !stops_.empty(); }));
  EXPECT_EQ(delivered_.size(), 2u) << "frames taken before the loss are kept";
  EXPECT_FALSE(component_.running());
  EXPECT_FALSE(device().capture_thread_running()) << "the capture thread is joined";
  ASSERT_EQ(stops_.size(), 1u);
  // The message names the device and its node, and the same text becomes last_error. One
  // stream-off and no mapped buffer left show that streaming was torn down.
  EXPECT_EQ(stops_[0], "Capture stopped: Capture Stick (/dev/video0) was disconnected");
  EXPECT_EQ(component_.last_error(), stops_[0]);
  EXPECT_EQ(io_->stream_offs, 1);
  EXPECT_EQ(io_->mapped, 0u);
}

TEST_F(V4l2Streaming, a_device_lost_while_a_buffer_is_given_back_stops_too) {
  component_.run();
  // The failure is armed before the push, so handing back the first buffer is what fails.
  io_->fail_next_queue(ENODEV);
  push(20'000);
  ASSERT_TRUE(wait_until([&] { return !stops_.empty(); }));
  EXPECT_FALSE(component_.running());
  EXPECT_FALSE(device().capture_thread_running());
  EXPECT_NE(stops_[0].find("disconnected"), std::string::npos);
}

// Ten frame times at 50 fps are 200 ms, so the one-second floor applies. After the limits are
// lowered, the stop is expected no sooner than 400 ms, which is 150 + 250, since no frame ever
// comes.
TEST_F(V4l2Streaming, a_silent_device_stops_after_its_stall_time_with_grace_for_the_first_frame) {
  EXPECT_EQ(device().stall_timeout_ms(), 1000) << "ten frames at 50 fps is below the one-second floor";
  device().set_silence_limits(150, 250);
  const auto started = std::chrono::steady_clock::now();
  component_.run();
  ASSERT_TRUE(wait_until([&] { return !stops_.empty(); }, 3000));
  const auto waited = std::chrono::steady_clock::now() - started;
  EXPECT_GE(waited, std::chrono::milliseconds(400)) << "the first frame may take its time";
  EXPECT_NE(stops_[0].find("no usable frame from Capture Stick (/dev/video0) for"), std::string::npos) << stops_[0];
  EXPECT_FALSE(device().capture_thread_running());
  EXPECT_EQ(io_->mapped, 0u);

  // Damaged buffers are no sign of life.
  stops_.clear();
  // Capture runs again after a source stop. One good frame is followed by three error-flagged
  // buffers, and the stop message counts those three.
  component_.run();
  push(20'000);
  settle(1);
  for (int i = 0; i < 3; ++i) push(40'000 + i * 20'000, V4L2_BUF_FLAG_ERROR);
  ASSERT_TRUE(wait_until([&] { return !stops_.empty(); }, 3000));
  EXPECT_NE(stops_[0].find("; 3 damaged buffers skipped"), std::string::npos) << stops_[0];
}

TEST_F(V4l2Streaming, capture_fps_25_passes_every_second_frame_of_a_50_fps_device) {
  component_.set("CaptureFps", "25");
  component_.run();
  // Stamps are 20 ms apart, plus 0, 0.7 or 1.4 ms of jitter. Of the ten frames, five pass a 25 fps
  // cap.
  for (int i = 0; i < 10; ++i) push(1'000'000 + i * 20'000 + (i % 3) * 700);  // a little jitter
  settle(10);
  EXPECT_EQ(delivered_.size(), 5u);
}

TEST_F(V4l2Streaming, no_frame_reaches_the_handler_after_stop_and_the_thread_is_joined) {
  component_.run();
  // The handler stops capture on the first frame, while frames 2 and 3 may already wait in the
  // queue.
  on_frame_ = [this] { component_.stop(); };
  push(20'000);
  push(40'000);
  push(60'000);
  ASSERT_TRUE(wait_until([&] { return !delivered_.empty(); }));
  EXPECT_FALSE(device().capture_thread_running());
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(delivered_.size(), 1u) << "frames queued behind the stopping one are not handed";
  EXPECT_TRUE(stops_.empty()) << "a stop the program asked for is no stop by the source";
  // And it can run again.
  on_frame_ = nullptr;
  component_.run();
  push(80'000);
  ASSERT_TRUE(wait_until([&] { return delivered_.size() == 2; }));
  // The second stream-on shows that streaming restarted, not that a stale stream went on.
  EXPECT_EQ(io_->stream_ons, 2);
}

TEST_F(V4l2Streaming, a_window_that_falls_behind_loses_the_oldest_frames_counted_never_a_stall) {
  component_.run();
  const std::size_t capacity = device().queue_capacity();
  // At 50 fps a quarter second is 12.5 frames, rounded up to 13.
  EXPECT_EQ(capacity, 13u) << "a quarter of a second at 50 fps";
  // The window's thread is busy: it handles no event while the camera delivers.
  const std::size_t sent = capacity + 7;
  for (std::size_t i = 0; i < sent; ++i) push(static_cast<std::int64_t>(i + 1) * 20'000);
  // This thread runs no events while all 20 frames are taken, so the queue fills and the 7 oldest
  // are dropped.
  ASSERT_TRUE(test::wait_until_without_events([&] { return io_->requeued_count() == sent; }));
  settle(sent);
  ASSERT_EQ(delivered_.size(), capacity);
  EXPECT_EQ(device().dropped_frames(), 7u);
  EXPECT_EQ(component_.counters().dropped, 7u);
  // The newest frames are the ones handed, in order.
  for (std::size_t i = 0; i < capacity; ++i) {
    // Frames 1 to 7 (20 to 140 ms) are dropped, so handed frame i is the one stamped (i + 8) * 20
    // ms. For i = 0 that is 160 ms.
    EXPECT_EQ(delivered_[i].stamp.device_mill, static_cast<std::int32_t>((i + 8) * 20)) << i;
  }
}

TEST_F(V4l2Streaming, a_driver_granting_impossible_buffer_counts_fails_the_run_and_undoes_it) {
  // The fake driver grants a buffer count the device does not accept. The run must throw and leave
  // no thread, no streaming and no mapping behind.
  io_->grant_buffers = 0xFFFF;
  EXPECT_THROW(component_.run(), Failure);
  EXPECT_FALSE(component_.running());
  EXPECT_FALSE(device().capture_thread_running());
  EXPECT_EQ(io_->mapped, 0u);
}

// ---- time stamps ---------------------------------------------------------------------------------

TEST_F(V4l2Streaming, frames_carry_the_drivers_stamp_its_clock_and_their_arrival) {
  component_.run();
  // The readings before and after bracket every frame's arrival stamp.
  const std::int32_t before = monotonic_mill();
  push(7'000'123'456, V4L2_BUF_FLAG_TIMESTAMP_MONOTONIC | V4L2_BUF_FLAG_TSTAMP_SRC_SOE);
  push(7'000'143'999, V4L2_BUF_FLAG_TIMESTAMP_MONOTONIC);
  push(7'000'163'000, V4L2_BUF_FLAG_TIMESTAMP_COPY);
  push(0, V4L2_BUF_FLAG_TIMESTAMP_UNKNOWN);
  settle(4);
  const std::int32_t after = monotonic_mill();
  ASSERT_EQ(delivered_.size(), 4u);
  EXPECT_EQ(delivered_[0].stamp.clock, DeviceStampClock::monotonic);
  // 7'000'123'456 µs becomes 7'000'123 ms. The next frame's 143'999 µs part gives 143, not 144.
  EXPECT_EQ(delivered_[0].stamp.device_mill, 7'000'123) << "whole milliseconds, truncated as the timer is";
  EXPECT_TRUE(delivered_[0].stamp.start_of_exposure);
  EXPECT_EQ(delivered_[1].stamp.device_mill, 7'000'143);
  EXPECT_FALSE(delivered_[1].stamp.start_of_exposure);
  // COPY marks the stamp as coming from another clock, and UNKNOWN leaves no device clock at all.
  // Each frame still gets an arrival time.
  EXPECT_EQ(delivered_[2].stamp.clock, DeviceStampClock::other);
  EXPECT_EQ(delivered_[3].stamp.clock, DeviceStampClock::none);
  for (const Delivered& d : delivered_) {
    ASSERT_TRUE(d.stamp.arrival_mill.has_value());
    EXPECT_GE(mill_diff(*d.stamp.arrival_mill, before), 0);
    EXPECT_LE(mill_diff(*d.stamp.arrival_mill, after), 0);
  }
}

// ---- the rate cap on its own -------------------------------------------------------------------------

TEST(FrameRateLimiter, keeps_the_rate_at_or_below_the_cap) {
  struct Case {
    int source_fps;
    int cap;
    int frames;
    int expected_passed;
  };
  // 300 frames at 30 fps make ten seconds, so 25 fps passes 250. 800 frames at 200 fps make four
  // seconds, so 100.
  const Case cases[] = {
      {50, 25, 100, 50},    // every second frame
      {30, 25, 300, 250},   // ten seconds at 30 fps under a 25 cap
      {25, 25, 100, 100},   // at the cap: nothing lost
      {10, 25, 50, 50},     // slower than the cap
      {50, 0, 100, 100},    // no cap
      {200, 25, 800, 100},  // a fast camera under the cap
  };
  for (const Case& c : cases) {
    FrameRateLimiter limiter(c.cap);
    int passed = 0;
    for (int i = 0; i < c.frames; ++i) {
      // Stamps are whole microseconds, i * 1'000'000 / fps, so at 30 fps they fall 33'333 µs
      // apart. EXPECT_NEAR allows one frame either way at the edges.
      if (limiter.pass(static_cast<std::int64_t>(i) * 1'000'000 / c.source_fps)) ++passed;
    }
    EXPECT_NEAR(passed, c.expected_passed, 1) << c.source_fps << " fps under a cap of " << c.cap;
  }
}

// A cap of 25 needs 40 ms between passes. A long gap earns no extra passes: the frame 20 ms after
// it is refused. A stamp going back to 100 is taken as a restart, and the frame 20 ms after that
// is refused.
TEST(FrameRateLimiter, a_gap_or_a_clock_going_back_lets_no_burst_through) {
  FrameRateLimiter limiter(25);
  EXPECT_TRUE(limiter.pass(0));
  EXPECT_TRUE(limiter.pass(5'000'000));  // after five silent seconds
  EXPECT_FALSE(limiter.pass(5'020'000));
  EXPECT_TRUE(limiter.pass(5'040'000));
  EXPECT_TRUE(limiter.pass(100));  // the stamps started again from zero
  EXPECT_FALSE(limiter.pass(20'100));
}

}  // namespace
}  // namespace runora
