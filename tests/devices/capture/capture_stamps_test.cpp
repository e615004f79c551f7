// The capture channel over a scripted V4L2 camera read on its capture thread: stored frames carry
// the driver's monotonic stamps, a driver without them gets arrival times for the whole run, and a
// stalled window's thread changes no stamp.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <chrono>
#include <optional>
#include <thread>

#include "capture/capture_hdmi.h"
#include "capture/capture_source_registry.h"
#include "capture/device_capture_component.h"
#include "capture/heat_frames.h"
#include "capture/v4l2_device.h"
#include "capture/v4l2_provider.h"
#include "platform/clock.h"
#include "streaming_fixture.h"
#include "support/core_app.h"

namespace runora {
namespace {

using test::wait_until;

class ChannelOverV4l2 : public ::testing::Test {
 protected:
  static constexpr std::uint32_t kWidth = 64;
  static constexpr std::uint32_t kHeight = 48;

  void SetUp() override {
    test::core_app();
    // g_Heat_frames is global storage shared across tests, so it is emptied before and after each
    // one.
    g_Heat_frames().clear();
    io_->nodes = {test::fake_camera("/dev/video0", "Stick", V4L2_PIX_FMT_BGR24, kWidth, kHeight, 50)};
    registry_.add_provider(std::make_unique<V4l2Provider>(io_));
    auto component = std::make_unique<DeviceCaptureComponent>(registry_);
    component_ = component.get();
    channel_ = std::make_unique<cls_Capture_HDMI>(std::move(component));
    ASSERT_TRUE(component_->open_source("video:1"));
    // The receive handler stores every frame, so the count in g_Heat_frames equals the number of
    // frames delivered.
    channel_->set_HDMIreceived([this] { channel_->Store_HDMI_Buffer(); });
    channel_->set_HDMI_Crop(32, 40);
    channel_->MaxFrames(0);
    channel_->Post_linear(true);
    channel_->Do_CROP(true);
    channel_->Capture_Run();
  }
  void TearDown() override {
    // The channel is destroyed first, so its capture thread is gone before the global frames are
    // cleared.
    channel_.reset();
    g_Heat_frames().clear();
  }

  // A frame the camera stamped `age_ms` before `now` (the clock's present reading when not given),
  // with the driver's flags.
  void push_taken(std::int32_t age_ms, std::uint32_t flags = V4L2_BUF_FLAG_TIMESTAMP_MONOTONIC,
                  std::optional<std::int32_t> now = std::nullopt) {
    // Example: base 1000 and age 60 give taken_us 940000 and an expected stamp of 940. The uint32
    // casts keep a wrapped int32 millisecond reading from going negative before the age is
    // subtracted, and the expected stamp is folded back to int32.
    const std::int32_t base = now.value_or(monotonic_mill());
    const auto taken_us = (static_cast<std::int64_t>(static_cast<std::uint32_t>(base)) - age_ms) * 1000;
    stamps_.push_back(static_cast<std::int32_t>(static_cast<std::uint32_t>(taken_us / 1000)));
    io_->push_frame({test::numbered_bgr_frame(kWidth, kHeight), flags, taken_us, -1});
  }
  // Frames in g_Heat_frames are numbered from 1 up to count().
  std::vector<std::int32_t> stored_stamps() const {
    std::vector<std::int32_t> out;
    for (std::int32_t i = 1; i <= g_Heat_frames().count(); ++i) out.push_back(g_Heat_frames().item(i).Capture_Mill());
    return out;
  }

  std::shared_ptr<test::FakeV4l2Io> io_ = std::make_shared<test::FakeV4l2Io>();
  CaptureSourceRegistry registry_;
  DeviceCaptureComponent* component_ = nullptr;
  std::unique_ptr<cls_Capture_HDMI> channel_;
  std::vector<std::int32_t> stamps_;
};

// With every stamp monotonic, the stored Capture_Mill values equal the driver's stamps exactly.
// The last delta is the 20 ms between frames 40 and 20 ms old.
TEST_F(ChannelOverV4l2, monotonic_driver_stamps_are_the_stored_frames_capture_times) {
  const std::int32_t now = monotonic_mill();
  push_taken(60, V4L2_BUF_FLAG_TIMESTAMP_MONOTONIC, now);
  push_taken(40, V4L2_BUF_FLAG_TIMESTAMP_MONOTONIC, now);
  push_taken(20, V4L2_BUF_FLAG_TIMESTAMP_MONOTONIC, now);
  ASSERT_TRUE(wait_until([&] { return g_Heat_frames().count() == 3; }));
  EXPECT_EQ(stored_stamps(), stamps_);
  EXPECT_EQ(channel_->stamp_rule().source(), StampSource::device);
  EXPECT_EQ(channel_->last_Capture_delta_raw(), 20);
  // The dimensions report the full 64 by 48 picture even though cropping is on.
  EXPECT_EQ(channel_->HDMI_Sample_Dimensions(), "64*48") << "the camera's picture, though only the crop came";
}

// The copy flag on the first frame sets the rule to arrival for the whole run. The later monotonic
// frame is also stamped on arrival, so every stored stamp falls at or after `before`.
TEST_F(ChannelOverV4l2, a_driver_without_monotonic_stamps_gets_arrival_times_for_the_whole_run) {
  const std::int32_t before = monotonic_mill();
  push_taken(500, V4L2_BUF_FLAG_TIMESTAMP_COPY);
  push_taken(480, V4L2_BUF_FLAG_TIMESTAMP_MONOTONIC);  // a monotonic stamp later in the run changes nothing
  ASSERT_TRUE(wait_until([&] { return g_Heat_frames().count() == 2; }));
  EXPECT_EQ(channel_->stamp_rule().source(), StampSource::arrival);
  for (const std::int32_t stamp : stored_stamps()) {
    EXPECT_GE(mill_diff(stamp, before), 0) << "the arrival, not the driver's stamp";
  }
  EXPECT_EQ(channel_->stamp_rule().source_text(),
            "Time stamps: on arrival (the device's time stamps are not on the timer's clock)");
}

// A stamp five seconds ahead of the clock is refused and the run falls back to arrival, so the
// first stored stamp differs from the driver's.
TEST_F(ChannelOverV4l2, stamps_from_the_future_are_refused_and_the_run_falls_back) {
  push_taken(-5000);  // five seconds ahead of the clock
  push_taken(20);
  ASSERT_TRUE(wait_until([&] { return g_Heat_frames().count() == 2; }));
  EXPECT_EQ(channel_->stamp_rule().source(), StampSource::arrival);
  EXPECT_NE(stored_stamps()[0], stamps_[0]);
}

// A camera thread pushes ten frames 20 ms apart while the test thread sleeps 200 ms. Because
// stamps come from the driver, they match exactly, no frame is dropped, and the stamps cover the
// stall.
TEST_F(ChannelOverV4l2, a_stalled_window_changes_no_stamp) {
  // The camera delivers 50 frames a second while the window's thread is blocked for 200 ms.
  const std::int32_t first = monotonic_mill();
  std::thread camera([this] {
    for (int i = 0; i < 10; ++i) {
      push_taken(0);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the window's thread, busy
  camera.join();
  ASSERT_TRUE(wait_until([&] { return g_Heat_frames().count() == 10; }));
  EXPECT_EQ(stored_stamps(), stamps_) << "each frame keeps the time the camera gave it";
  // Nine gaps of about 20 ms give roughly 180 ms from the first reading to the last stamp; 150
  // leaves room for scheduling delay.
  EXPECT_GE(mill_diff(stamps_.back(), first), 150) << "the frames really were spread over the stall";
  EXPECT_EQ(component_->counters().dropped, 0u);
}

}  // namespace
}  // namespace runora
