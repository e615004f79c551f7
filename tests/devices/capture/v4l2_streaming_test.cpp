// Streaming from a scripted V4L2 device: bottom-up BGR frames, damaged buffers, an unplugged or
// silent device, the rate cap, and frames arriving through the event loop.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cstring>

#include "capture/capture_source_registry.h"
#include "capture/device_capture_component.h"
#include "capture/frame_rate_limiter.h"
#include "capture/v4l2_device.h"
#include "capture/v4l2_provider.h"
#include "support/core_app.h"
#include "fake_v4l2_io.h"
#include "infra/failure.h"
#include "platform/clock.h"

namespace runora {
namespace {

using test::FakeV4l2Frame;
using test::FakeV4l2Io;
using test::FakeV4l2Node;

struct Delivered {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t stride = 0;
  std::vector<std::uint8_t> bytes;
};

// A component over one scripted camera streaming BGR24 at `width` x `height`, 50 frames a second.
class V4l2Streaming : public ::testing::Test {
 protected:
  static constexpr std::uint32_t kWidth = 35;  // odd: rows need padding to a multiple of 4 bytes
  static constexpr std::uint32_t kHeight = 39;

  void SetUp() override {
    test::core_app();
    install_test_clock(&clock_);
    FakeV4l2Node node;
    node.path = "/dev/video0";
    node.card = "Capture Stick";
    node.formats = {{V4L2_PIX_FMT_BGR24, 0, {{kWidth, kHeight, {{1, 50}}}}, false, {}}};
    io_->nodes = {node};
    registry_.add_provider(std::make_unique<V4l2Provider>(io_));
    component_.advise([this](const FrameView& f) {
      delivered_.push_back({f.width, f.height, f.stride, {f.pixels, f.pixels + f.size_bytes()}});
      if (on_frame_) on_frame_();
    });
    component_.set_stop_sink([this](const std::string& reason) { stops_.push_back(reason); });
    ASSERT_TRUE(component_.open_source("video:1"));
  }
  void TearDown() override { install_test_clock(nullptr); }

  V4l2Device& device() { return *dynamic_cast<V4l2Device*>(component_.device()); }

  void push(std::int64_t time_us, std::uint32_t flags = 0) {
    io_->push_frame({test::numbered_bgr_frame(kWidth, kHeight), flags, time_us, -1});
  }

  TestClock clock_{1000, 0};
  std::shared_ptr<FakeV4l2Io> io_ = std::make_shared<FakeV4l2Io>();
  CaptureSourceRegistry registry_;
  DeviceCaptureComponent component_{registry_};
  std::vector<Delivered> delivered_;
  std::vector<std::string> stops_;
  std::function<void()> on_frame_;
};

TEST_F(V4l2Streaming, frames_arrive_as_bottom_up_bgr_rows_padded_to_four_bytes) {
  component_.run();
  push(20'000);
  device().read_frames();
  ASSERT_EQ(delivered_.size(), 1u);
  const Delivered& f = delivered_[0];
  EXPECT_EQ(f.width, 35);
  EXPECT_EQ(f.height, 39);
  EXPECT_EQ(f.stride, 108);
  const std::vector<std::uint8_t> source = test::numbered_bgr_frame(kWidth, kHeight);
  for (std::uint32_t row = 0; row < kHeight; ++row) {
    const std::uint8_t* top_down = source.data() + row * kWidth * 3;
    const std::uint8_t* bottom_up = f.bytes.data() + (kHeight - 1 - row) * 108;
    ASSERT_EQ(std::memcmp(top_down, bottom_up, kWidth * 3), 0) << "row " << row;
    EXPECT_EQ(bottom_up[105] | bottom_up[106] | bottom_up[107], 0) << "padding of row " << row;
  }
  EXPECT_EQ(io_->requeued, std::vector<std::uint32_t>{0}) << "the buffer goes back to the driver";
}

TEST_F(V4l2Streaming, damaged_and_overfilled_buffers_are_skipped_and_given_back) {
  component_.run();
  push(20'000, V4L2_BUF_FLAG_ERROR);
  io_->push_frame({test::numbered_bgr_frame(kWidth, kHeight), 0, 40'000, 1 << 30});
  push(60'000);
  device().read_frames();
  EXPECT_EQ(delivered_.size(), 1u);
  EXPECT_EQ(device().damaged_buffers(), 2u);
  EXPECT_EQ(io_->requeued, (std::vector<std::uint32_t>{0, 1, 2}));
  EXPECT_TRUE(component_.running());
}

TEST_F(V4l2Streaming, a_frame_the_converter_refuses_is_skipped) {
  component_.run();
  io_->refuse_conversion = true;
  push(20'000);
  device().read_frames();
  io_->refuse_conversion = false;
  // A frame shorter than the picture cannot be converted either.
  io_->push_frame({std::vector<std::uint8_t>(100, 1), 0, 40'000, -1});
  push(60'000);
  device().read_frames();
  EXPECT_EQ(delivered_.size(), 1u);
  EXPECT_EQ(device().unconvertible_frames(), 2u);
  EXPECT_EQ(io_->requeued.size(), 3u);
}

TEST_F(V4l2Streaming, an_unplugged_device_stops_capture_with_the_reason) {
  component_.run();
  io_->dequeue_error = ENODEV;
  device().read_frames();
  EXPECT_FALSE(component_.running());
  ASSERT_EQ(stops_.size(), 1u);
  EXPECT_EQ(stops_[0], "Capture stopped: Capture Stick (/dev/video0) was disconnected");
  EXPECT_EQ(component_.last_error(), stops_[0]);
  EXPECT_EQ(io_->stream_offs, 1);
  EXPECT_EQ(io_->mapped, 0u);
  // Later wake-ups find nothing to do.
  device().read_frames();
  device().check_delivery();
  EXPECT_EQ(stops_.size(), 1u);
}

TEST_F(V4l2Streaming, a_device_lost_while_a_buffer_is_given_back_stops_too) {
  component_.run();
  push(20'000);
  io_->queue_error = ENODEV;
  device().read_frames();
  EXPECT_TRUE(delivered_.empty());
  EXPECT_FALSE(component_.running());
  ASSERT_EQ(stops_.size(), 1u);
  EXPECT_NE(stops_[0].find("disconnected"), std::string::npos);
}

TEST_F(V4l2Streaming, a_silent_device_stops_after_ten_frame_times_with_grace_for_the_first_frame) {
  component_.run();
  const int stall = device().stall_timeout_ms();
  EXPECT_EQ(stall, 1000) << "ten frames at 50 fps is below the one-second floor";
  clock_.mill += stall + V4l2Device::kFirstFrameGraceMs;
  device().check_delivery();
  EXPECT_TRUE(component_.running()) << "the first frame may take its time";
  push(20'000);
  device().read_frames();
  ASSERT_EQ(delivered_.size(), 1u);
  clock_.mill += stall;
  device().check_delivery();
  EXPECT_TRUE(component_.running());
  // Damaged buffers are no sign of life.
  push(40'000, V4L2_BUF_FLAG_ERROR);
  device().read_frames();
  clock_.mill += 1;
  device().check_delivery();
  EXPECT_FALSE(component_.running());
  ASSERT_EQ(stops_.size(), 1u);
  EXPECT_EQ(stops_[0],
            "Capture stopped: no usable frame from Capture Stick (/dev/video0) for 1001 ms; 1 damaged buffers skipped");
  EXPECT_EQ(io_->mapped, 0u);
}

TEST_F(V4l2Streaming, capture_fps_25_passes_every_second_frame_of_a_50_fps_device) {
  component_.set("CaptureFps", "25");
  component_.run();
  for (int i = 0; i < 10; ++i) {
    push(1'000'000 + i * 20'000 + (i % 3) * 700);  // a little jitter
    device().read_frames();
  }
  EXPECT_EQ(delivered_.size(), 5u);
  EXPECT_EQ(io_->requeued.size(), 10u);
}

TEST_F(V4l2Streaming, a_handler_that_stops_capture_ends_the_drain_at_once) {
  component_.run();
  on_frame_ = [this] { component_.stop(); };
  push(20'000);
  push(40'000);
  device().read_frames();
  EXPECT_EQ(delivered_.size(), 1u);
  EXPECT_TRUE(stops_.empty()) << "a stop the program asked for is no stop by the source";
  // And it can run again.
  on_frame_ = nullptr;
  component_.run();
  push(60'000);
  device().read_frames();
  EXPECT_EQ(delivered_.size(), 2u);
  EXPECT_EQ(io_->stream_ons, 2);
}

TEST_F(V4l2Streaming, frames_reach_the_handler_through_the_event_loop) {
  component_.run();
  push(20'000);
  push(40'000);
  for (int i = 0; i < 100 && delivered_.size() < 2; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(delivered_.size(), 2u);
}

TEST_F(V4l2Streaming, a_driver_granting_impossible_buffer_counts_fails_the_run_and_undoes_it) {
  io_->grant_buffers = 0xFFFF;
  EXPECT_THROW(component_.run(), Failure);
  EXPECT_FALSE(component_.running());
  EXPECT_EQ(io_->mapped, 0u);
}

TEST(FrameRateLimiter, keeps_the_rate_at_or_below_the_cap) {
  struct Case {
    int source_fps;
    int cap;
    int frames;
    int expected_passed;
  };
  const Case cases[] = {
      {50, 25, 100, 50},  // every second frame
      {30, 25, 300, 250}, // ten seconds at 30 fps under a 25 cap
      {25, 25, 100, 100}, // at the cap: nothing lost
      {10, 25, 50, 50},   // slower than the cap
      {50, 0, 100, 100},  // no cap
  };
  for (const Case& c : cases) {
    FrameRateLimiter limiter(c.cap);
    int passed = 0;
    for (int i = 0; i < c.frames; ++i) {
      if (limiter.pass(static_cast<std::int64_t>(i) * 1'000'000 / c.source_fps)) ++passed;
    }
    EXPECT_NEAR(passed, c.expected_passed, 1) << c.source_fps << " fps under a cap of " << c.cap;
  }
}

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
