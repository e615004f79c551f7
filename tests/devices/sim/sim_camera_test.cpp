// The simulated camera behind the capture component: its place among the sources, its formats,
// and that every frame shows the scene one pipe delay before it arrived.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "capture/capture_source_registry.h"
#include "capture/device_capture_component.h"
#include "capture/sim_camera_device.h"
#include "capture/sim_camera_provider.h"
#include "support/core_app.h"
#include "infra/failure.h"
#include "platform/clock.h"
#include "sim/track_simulator.h"

namespace runora {
namespace {

// A driver with some cameras that deliver nothing.
class StillDevice final : public CaptureDevice {
 public:
  // The single format is 640x480 at 333333 hundreds of nanoseconds, so index 0 is always the one
  // in use, and set_format and limit_frame_rate have nothing to change.
  std::vector<VideoFormat> formats() const override { return {{640, 480, 333333, false, "YUYV"}}; }
  std::size_t format_index() const override { return 0; }
  void set_format(std::size_t) override {}
  void limit_frame_rate(int) override {}
  // The handler is dropped, so this device never delivers a frame; start and stop only flip what
  // running() reports.
  void start(FrameHandler) override { running_ = true; }
  void stop() override { running_ = false; }
  bool running() const override { return running_; }

 private:
  bool running_ = false;
};

// A device-ranked provider with one source per name, each described as "camera". When broken,
// listing throws a Failure, which the first test expects the registry to keep as a problem instead
// of losing the other providers' sources.
class CameraDriver final : public CaptureSourceProvider {
 public:
  CameraDriver(std::vector<std::string> names, bool broken = false) : names_(std::move(names)), broken_(broken) {}
  CaptureSourceRank rank() const override { return CaptureSourceRank::device; }
  std::vector<CaptureSourceInfo> list_sources() override {
    if (broken_) throw Failure(57, "driver gone");
    std::vector<CaptureSourceInfo> list;
    for (const auto& n : names_) list.push_back({n, "camera"});
    return list;
  }
  // Every index opens the same kind of silent device.
  std::unique_ptr<CaptureDevice> open_device(std::size_t) override { return std::make_unique<StillDevice>(); }

 private:
  std::vector<std::string> names_;
  bool broken_;
};

// The simulator's provider, keeping hold of the camera it opened so the test can step it.
class SpyingSimProvider final : public CaptureSourceProvider {
 public:
  explicit SpyingSimProvider(TrackSimulator& track) : inner_(track) {}
  CaptureSourceRank rank() const override { return inner_.rank(); }
  std::vector<CaptureSourceInfo> list_sources() override { return inner_.list_sources(); }
  // Forwards to the real simulator provider but keeps a raw, non-owning pointer to what it opened.
  // The caller owns the device, so the pointer is good only while that device lives.
  std::unique_ptr<CaptureDevice> open_device(std::size_t index) override {
    auto device = inner_.open_device(index);
    // The cast gives nullptr if the opened device is not a SimCameraDevice, which the frame test
    // checks before stepping it.
    last = dynamic_cast<SimCameraDevice*>(device.get());
    return device;
  }
  // Overwritten on every open, so it always names the most recently opened camera.
  SimCameraDevice* last = nullptr;

 private:
  SimCameraProvider inner_;
};

class SimCamera : public ::testing::Test {
 protected:
  // The spy is the only provider registered here, so the simulator is source video:1 unless a test
  // adds drivers. spy_ is taken before the move because the registry then owns the provider.
  void SetUp() override {
    test::core_app();
    install_test_clock(&clock_);
    auto spy = std::make_unique<SpyingSimProvider>(track_);
    spy_ = spy.get();
    registry_.add_provider(std::move(spy));
  }
  // Uninstalls the clock so nothing reads this fixture's clock after it is destroyed.
  void TearDown() override { install_test_clock(nullptr); }

  TestClock clock_{5'000'000, 0};
  TrackSimulator track_{TrackSettings{.seed = 4}};
  CaptureSourceRegistry registry_;
  SpyingSimProvider* spy_ = nullptr;
};

// The drivers are added after the simulator, yet their device-ranked sources list first and the
// simulator comes last. The broken driver adds no names.
TEST_F(SimCamera, real_devices_come_first_and_the_simulator_last) {
  registry_.add_provider(std::make_unique<CameraDriver>(std::vector<std::string>{"HDMI grabber", "Webcam"}));
  registry_.add_provider(std::make_unique<CameraDriver>(std::vector<std::string>{}, true));
  DeviceCaptureComponent c(registry_);
  std::vector<std::string> names;
  // Sources are numbered from "video:1"; the loop stops at the first number that does not open,
  // and its limit of ten matches the listing cap.
  for (int n = 1; n <= 10; ++n) {
    if (!c.open_source("video:" + std::to_string(n))) break;
    names.push_back(c.get("sourceFriendlyName"));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"HDMI grabber", "Webcam", SimCameraProvider::kFriendlyName}));
  EXPECT_EQ(registry_.problems(), std::vector<std::string>{"driver gone"}) << "a broken driver hides nothing";
}

// Twelve camera names plus the simulator make 13 sources, and the list keeps 10. Names count from
// 0, so "video:10" is "cam 9", and the simulator falls past the cap.
TEST_F(SimCamera, no_more_than_ten_sources_are_listed) {
  std::vector<std::string> many;
  for (int i = 0; i < 12; ++i) many.push_back("cam " + std::to_string(i));
  registry_.add_provider(std::make_unique<CameraDriver>(many));
  EXPECT_EQ(registry_.list_sources().size(), 10u);
  DeviceCaptureComponent c(registry_);
  EXPECT_TRUE(c.open_source("video:10"));
  EXPECT_EQ(c.get("sourceFriendlyName"), "cam 9");
}

// Intervals are in 100 ns units: 200000 is 20 ms (50 fps), 400000 is 40 ms (25 fps, interlaced),
// 100000 is 10 ms and 50000 is 5 ms. So MaxInterval is the slowest format and MinInterval the
// fastest.
TEST_F(SimCamera, offers_six_typed_formats) {
  DeviceCaptureComponent c(registry_);
  ASSERT_TRUE(c.open_source("video:1"));
  const std::vector<VideoFormat> expected{
      {1920, 1080, 200000, false, "BGR24"},
      {1920, 1080, 400000, true, "BGR24"},
      {1280, 720, 200000, false, "BGR24"},
      {720, 576, 400000, true, "BGR24"},
      {1920, 1080, 100000, false, "BGR24"},
      {1280, 720, 50000, false, "BGR24"},
  };
  EXPECT_EQ(c.formats(), expected);
  EXPECT_EQ(c.get("numprops"), "6");
  c.set("GetIntervals", "0");
  EXPECT_EQ(c.get("MaxInterval"), "400000");
  EXPECT_EQ(c.get("MinInterval"), "50000");
  // SetFormat takes the zero-based index as text; 3 picks the 720x576 interlaced format.
  c.set("SetFormat", "3");
  EXPECT_EQ(c.format_in_use(), expected[3]);
}

// Format 2 is 1280x720 BGR24 at 20 ms. Its stride of 3840 is 1280 pixels times 3 bytes.
TEST_F(SimCamera, frames_show_the_scene_one_pipe_delay_ago) {
  DeviceCaptureComponent c(registry_);
  ASSERT_TRUE(c.open_source("video:1"));
  c.set("SetFormat", "2");
  std::vector<std::uint8_t> got;
  FrameView view;
  // The pixels are copied inside the handler, so the check does not depend on f.pixels after the
  // call returns.
  c.advise([&](const FrameView& f) {
    view = f;
    got.assign(f.pixels, f.pixels + f.size_bytes());
  });
  c.run();
  ASSERT_NE(spy_->last, nullptr);
  EXPECT_EQ(c.device(), spy_->last);
  EXPECT_EQ(spy_->last->frame_interval_ms(), 20);

  // The clock is moved to the first true crossing plus the pipe delay after the start switch, when
  // that crossing should arrive in a frame.
  track_.start_switch(true);
  const std::int32_t start = clock_.mill;
  const std::int32_t arrival = track_.true_crossing_ms(1) + track_.pipe_delay_ms();
  clock_.mill = mill_add(start, arrival);
  spy_->last->deliver_frame();
  EXPECT_EQ(view.width, 1280);
  EXPECT_EQ(view.height, 720);
  EXPECT_EQ(view.stride, 3840);
  // The last frame taken by now, stamped with the moment it was taken.
  EXPECT_EQ(view.stamp.clock, DeviceStampClock::monotonic);
  // The frame was taken at most one 20 ms interval before now and never after it; arrival is
  // exactly now.
  EXPECT_LE(mill_diff(clock_.mill, view.stamp.device_mill), 20);
  EXPECT_GE(mill_diff(clock_.mill, view.stamp.device_mill), 0);
  EXPECT_EQ(view.stamp.arrival_mill, clock_.mill);

  SimFrame expected;
  // Rendering the track at the moment of capture minus the pipe delay must give the same bytes, so
  // each frame shows the scene one pipe delay earlier.
  track_.render(mill_diff(view.stamp.device_mill, start) - track_.pipe_delay_ms(), expected);
  ASSERT_EQ(got.size(), expected.size_bytes());
  EXPECT_EQ(0, std::memcmp(got.data(), expected.data(), got.size()));
  EXPECT_EQ(track_.format(), (SimFormat{1280, 720, 50, false})) << "the track draws in the camera's format";

  // After stop, deliver_frame must not reach the handler.
  c.stop();
  got.clear();
  spy_->last->deliver_frame();
  EXPECT_TRUE(got.empty()) << "no frames after stop";
}

// The cap is set before the format and applies at run. Format 0 runs at 20 ms, so a cap of 25 fps
// makes it 40 ms. Format 1 is already 25 fps and stays at 40 ms, and a cap of 0 removes the limit,
// giving format 2 its 20 ms.
TEST_F(SimCamera, the_25_fps_cap_halves_a_50_fps_format) {
  DeviceCaptureComponent c(registry_);
  ASSERT_TRUE(c.open_source("video:1"));
  c.set("CaptureFps", "25");
  c.set("SetFormat", "0");
  c.run();
  EXPECT_EQ(spy_->last->frame_interval_ms(), 40);
  c.set("SetFormat", "1");
  c.run();  // restarts with the interlaced format, already at 25
  EXPECT_EQ(spy_->last->frame_interval_ms(), 40);
  c.set("CaptureFps", "0");
  c.set("SetFormat", "2");
  c.run();
  EXPECT_EQ(spy_->last->frame_interval_ms(), 20);
  EXPECT_TRUE(c.running());
  c.stop();
  EXPECT_FALSE(c.running());
}

// Format 0 takes a frame every 20 ms. Five steps of 20 ms give stamps at start+20 through
// start+100.
TEST_F(SimCamera, frames_taken_while_the_window_was_blocked_come_at_once_each_with_its_own_stamp) {
  DeviceCaptureComponent c(registry_);
  ASSERT_TRUE(c.open_source("video:1"));
  c.set("SetFormat", "0");
  std::vector<FrameStamp> stamps;
  c.advise([&](const FrameView& f) { stamps.push_back(f.stamp); });
  const std::int32_t start = clock_.mill;
  c.run();
  SimCameraDevice& camera = *spy_->last;
  for (int i = 0; i < 5; ++i) {
    clock_.mill += 20;
    camera.deliver_frame();
  }
  ASSERT_EQ(stamps.size(), 5u);
  // 200 ms with no delivery means 10 frames were taken meanwhile. They all come in one call,
  // making 15, each stamped start+20*(i+1), and only the last one's arrival is now.
  clock_.mill += 200;  // the window's thread was blocked
  camera.deliver_frame();
  ASSERT_EQ(stamps.size(), 15u);
  for (std::size_t i = 0; i < stamps.size(); ++i) {
    EXPECT_EQ(stamps[i].device_mill, mill_add(start, static_cast<std::int32_t>(20 * (i + 1)))) << "frame " << i;
  }
  EXPECT_EQ(stamps.back().arrival_mill, clock_.mill);
  EXPECT_EQ(camera.dropped_frames(), 0u);

  // A stall longer than the queue holds: only the newest frames come, the rest are counted.
  EXPECT_EQ(camera.queue_capacity(), 13u);
  // The clock goes from start+300 to start+1300, so 50 frames are taken. The 13 the queue holds
  // arrive (15+13=28) and 37 are dropped. The newest was taken at start+1300, exactly now, and the
  // component's counter reports the same 37.
  clock_.mill += 1000;
  camera.deliver_frame();
  EXPECT_EQ(stamps.size(), 28u);
  EXPECT_EQ(stamps.back().device_mill, clock_.mill);
  EXPECT_EQ(camera.dropped_frames(), 37u);
  EXPECT_EQ(c.counters().dropped, 37u);
}

// 10'000'000/100 = 100000 and 10'000'000/200 = 50000 pick formats 4 and 5. Each step of 1000/fps
// ms yields exactly one frame, so one second gives fps stamps, the last at start+1000. stop lets
// the next pass run afresh.
TEST_F(SimCamera, runs_at_100_and_200_frames_a_second_on_an_exact_timeline) {
  DeviceCaptureComponent c(registry_);
  ASSERT_TRUE(c.open_source("video:1"));
  const std::vector<VideoFormat> formats = c.formats();
  for (const int fps : {100, 200}) {
    const auto found = std::find_if(formats.begin(), formats.end(),
                                    [fps](const VideoFormat& f) { return f.frame_interval_100ns == 10'000'000 / fps; });
    ASSERT_NE(found, formats.end()) << fps << " fps is offered";
    c.set("SetFormat", std::to_string(found - formats.begin()));
    std::vector<std::int32_t> stamps;
    c.advise([&](const FrameView& f) { stamps.push_back(f.stamp.device_mill); });
    const std::int32_t start = clock_.mill;
    c.run();
    EXPECT_EQ(spy_->last->frame_interval_ms(), 1000 / fps);
    for (int i = 0; i < fps; ++i) {
      clock_.mill += 1000 / fps;
      spy_->last->deliver_frame();
    }
    ASSERT_EQ(stamps.size(), static_cast<std::size_t>(fps)) << "one second at " << fps << " fps";
    EXPECT_EQ(stamps.back(), mill_add(start, 1000));
    c.stop();
  }
}

// Nothing but frame delivery steps the simulator here, so the contact can read closed only if
// delivering a frame also advances the track past capture_close_ms.
TEST_F(SimCamera, the_capture_contact_also_moves_while_only_the_camera_runs) {
  DeviceCaptureComponent c(registry_);
  ASSERT_TRUE(c.open_source("video:1"));
  c.advise([](const FrameView&) {});
  c.run();
  track_.start_switch(true);
  clock_.mill = mill_add(clock_.mill, track_.capture_close_ms());
  spy_->last->deliver_frame();
  EXPECT_TRUE(track_.input(TrackSimulator::kCaptureContact));
}

// With no source opened, run throws. "video:2" fails because the simulator is the only source,
// "camera" lacks the "video:" form, and there are no formats and none in use.
TEST_F(SimCamera, running_without_a_source_fails) {
  DeviceCaptureComponent c(registry_);
  EXPECT_THROW(c.run(), Failure);
  EXPECT_FALSE(c.open_source("video:2"));
  EXPECT_FALSE(c.open_source("camera"));
  EXPECT_TRUE(c.formats().empty());
  EXPECT_EQ(c.format_in_use(), std::nullopt);
}

}  // namespace
}  // namespace runora
