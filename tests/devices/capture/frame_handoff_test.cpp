// The queue between a capture thread and the user-interface thread: frames handed in order on the
// user-interface thread, the oldest dropped and counted when the window falls behind, nothing
// handed after the run is closed, one frame at a time even when a handler lets events run, and a
// lost device told only after the frames it delivered before.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <thread>

#include "capture/frame_handoff.h"
#include "streaming_fixture.h"
#include "support/core_app.h"

namespace runora {
namespace {

// Publishes frames stamped 1, 2, ... from a thread of its own, as a capture thread does.
void publish_from_thread(FrameHandoff& handoff, int first, int count) {
  std::thread producer([&handoff, first, count] {
    for (int i = first; i < first + count; ++i) {
      FrameHandoff::Slot& slot = handoff.begin_frame();
      slot.pixels.assign(12, static_cast<std::uint8_t>(i));
      slot.width = 2;
      slot.height = 2;
      slot.stride = 6;
      slot.stamp.clock = DeviceStampClock::monotonic;
      slot.stamp.device_mill = i;
      handoff.publish();
    }
  });
  producer.join();
}

class Handoff : public ::testing::Test {
 protected:
  void SetUp() override { test::core_app(); }
  void open(std::size_t capacity) {
    handoff_.open_run(
        capacity,
        [this](const FrameView& f) {
          handed_.push_back(f.stamp.device_mill);
          EXPECT_EQ(f.pixels[0], static_cast<std::uint8_t>(f.stamp.device_mill)) << "pixels and stamp travel together";
          if (on_frame_) on_frame_();
        },
        [this](const std::string& reason) { losses_.push_back(reason + " after " + std::to_string(handed_.size())); });
  }
  void run_events() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }

  FrameHandoff handoff_;
  std::vector<std::int32_t> handed_;
  std::vector<std::string> losses_;
  std::function<void()> on_frame_;
};

TEST_F(Handoff, frames_are_handed_in_order_and_the_oldest_dropped_beyond_the_capacity) {
  open(4);
  publish_from_thread(handoff_, 1, 10);
  EXPECT_TRUE(handed_.empty()) << "nothing is handed before the event loop runs";
  run_events();
  EXPECT_EQ(handed_, (std::vector<std::int32_t>{7, 8, 9, 10}));
  EXPECT_EQ(handoff_.dropped(), 6u);
  publish_from_thread(handoff_, 11, 2);
  run_events();
  EXPECT_EQ(handed_.back(), 12);
  EXPECT_EQ(handoff_.dropped(), 6u);
}

TEST_F(Handoff, nothing_is_handed_after_the_run_is_closed_not_even_a_wake_already_posted) {
  open(8);
  publish_from_thread(handoff_, 1, 3);
  handoff_.report_loss("gone");
  handoff_.close_run();
  run_events();
  EXPECT_TRUE(handed_.empty());
  EXPECT_TRUE(losses_.empty());
  // A new run starts clean.
  open(8);
  EXPECT_EQ(handoff_.dropped(), 0u);
  publish_from_thread(handoff_, 4, 1);
  run_events();
  EXPECT_EQ(handed_, std::vector<std::int32_t>{4});
}

TEST_F(Handoff, a_handler_that_lets_events_run_gets_no_frame_inside_its_own) {
  open(8);
  int depth = 0;
  int deepest = 0;
  on_frame_ = [&] {
    ++depth;
    deepest = std::max(deepest, depth);
    if (handed_.size() == 1) publish_from_thread(handoff_, 100, 2);
    QCoreApplication::processEvents();
    --depth;
  };
  publish_from_thread(handoff_, 1, 2);
  run_events();
  EXPECT_EQ(deepest, 1);
  EXPECT_EQ(handed_, (std::vector<std::int32_t>{1, 2, 100, 101}));
}

TEST_F(Handoff, a_loss_is_told_after_the_frames_published_before_it) {
  open(8);
  publish_from_thread(handoff_, 1, 3);
  handoff_.report_loss("unplugged");
  run_events();
  ASSERT_EQ(losses_.size(), 1u);
  EXPECT_EQ(losses_[0], "unplugged after 3");
}

TEST_F(Handoff, a_handler_that_closes_the_run_ends_the_handing_at_once) {
  open(8);
  on_frame_ = [this] { handoff_.close_run(); };
  publish_from_thread(handoff_, 1, 3);
  run_events();
  EXPECT_EQ(handed_, std::vector<std::int32_t>{1});
}

TEST(HandoffCapacity, a_quarter_second_of_frames_within_bounds_of_count_and_memory) {
  EXPECT_EQ(FrameHandoff::capacity_for(25, 1'944'000), 7u);
  EXPECT_EQ(FrameHandoff::capacity_for(50, 1'944'000), 13u);
  EXPECT_EQ(FrameHandoff::capacity_for(200, 1'944'000), 50u);
  EXPECT_EQ(FrameHandoff::capacity_for(0, 1'944'000), 4u) << "a rate the device does not tell";
  EXPECT_EQ(FrameHandoff::capacity_for(1000, 100'000), 64u);
  EXPECT_EQ(FrameHandoff::capacity_for(200, std::size_t{100} << 20), 2u) << "huge frames: memory decides";
}

}  // namespace
}  // namespace runora
