// Storing frames into the heat window: what is stored when, with which time stamps and bytes, and
// how the window is emptied.
#include <cstring>

#include "capture/empty_collection.h"
#include "channel_fixture.h"

namespace runora::test {
namespace {

// With no frame received there is nothing to store, so neither the window count nor the store
// position moves.
TEST_F(ChannelTest, store_before_any_frame_stores_nothing) {
  cls_Capture_HDMI& channel = running_channel();
  channel.Post_linear(true);
  channel.Store_HDMI_Buffer();
  EXPECT_EQ(channel.Buff_Num(), 0);
  EXPECT_EQ(channel.num_Buffers_stored(), 0);
}

// The local clock runs 49 000 000 ms ahead of the millisecond clock, so the frame at 1 000 041
// gets local 50 000 041. The deltas are 20 and 21. The first frame has no earlier frame, so its
// delta is 1 000 000 − 0.
TEST_F(ChannelTest, stored_frames_carry_their_pictures_and_time_stamps_in_order) {
  clock.mill = 1'000'000;
  clock.local_mill = 50'000'000;
  source_format = format_of(1920, 1080, 50);
  cls_Capture_HDMI& channel = running_channel(600, 1080);
  channel.set_HDMIreceived([&] { channel.Store_HDMI_Buffer(); });
  channel.Post_linear(true);
  frame_at(1'000'000);
  frame_at(1'000'020);
  frame_at(1'000'041);
  ASSERT_EQ(channel.Buff_Num(), 3);
  HeatFrames& window = g_Heat_frames();
  // A 600-pixel row is 1800 bytes, times 1080 rows.
  const std::int32_t image_bytes = channel.Crop_DIB().SizeImage();
  EXPECT_EQ(image_bytes, 1800 * 1080);
  for (std::int32_t i = 1; i <= 3; ++i) {
    // Each stored position is looked up through Effective_Video_Object; here it maps n to n, as
    // position 5 shows.
    const CVideobuff_RGB& frame = window.item(channel.Effective_Video_Object(i));
    EXPECT_EQ(frame.RGB_Length(), image_bytes) << "the frame bytes and nothing more";
    EXPECT_EQ(frame.Direct_Compress(), 0);
  }
  EXPECT_EQ(window.item(1).Capture_Mill(), 1'000'000);
  EXPECT_EQ(window.item(2).Capture_Mill(), 1'000'020);
  EXPECT_EQ(window.item(3).Capture_Mill(), 1'000'041);
  EXPECT_EQ(window.item(3).Capture_Local(), 50'000'041);
  EXPECT_EQ(window.item(2).Capture_Delta(), 20);
  EXPECT_EQ(window.item(3).Capture_Delta(), 21);
  EXPECT_EQ(window.item(1).Capture_Delta(), 1'000'000) << "the first frame after creation keeps its raw delta";
  // Each stored picture is the frame of its own event (the pattern's red is the frame's timer & 0xFF).
  EXPECT_EQ(window.item(1).Video_Adress()[2], 1'000'000 & 0xFF);
  EXPECT_EQ(window.item(3).Video_Adress()[2], 1'000'041 & 0xFF);
  // The newest stored frame is a byte-for-byte copy of the working picture after the third frame.
  EXPECT_EQ(std::memcmp(window.item(3).Video_Adress(), channel.Crop_DIB().DIBSectionBitsPtr(),
                        static_cast<std::size_t>(image_bytes)),
            0);
  EXPECT_EQ(channel.Effective_Video_Object(5), 5);
}

// Stores happen only while Post_linear is on: of six frames, only the middle two land in the
// window, yet every call advances the store position.
TEST_F(ChannelTest, nothing_is_stored_outside_the_heat_window) {
  cls_Capture_HDMI& channel = running_channel();
  channel.set_HDMIreceived([&] { channel.Store_HDMI_Buffer(); });
  frames(2, 20);
  EXPECT_EQ(channel.Buff_Num(), 0) << "Post_linear off and no ring";
  EXPECT_EQ(channel.num_Buffers_stored(), 2) << "the store positions still advance";
  channel.Post_linear(true);
  frames(2, 20);
  channel.Post_linear(false);
  frames(2, 20);
  EXPECT_EQ(channel.Buff_Num(), 2);
}

// Capture_Run clears the window, the store position and the filled flag together.
TEST_F(ChannelTest, capture_run_empties_the_heat_window) {
  cls_Capture_HDMI& channel = running_channel();
  channel.set_HDMIreceived([&] { channel.Store_HDMI_Buffer(); });
  channel.Post_linear(true);
  frames(3, 20);
  ASSERT_EQ(channel.Buff_Num(), 3);
  channel.Capture_Run();
  EXPECT_EQ(channel.Buff_Num(), 0);
  EXPECT_EQ(channel.num_Buffers_stored(), 0);
  EXPECT_FALSE(channel.Buffer_Filled());
}

// With room for two frames and no linear store, frames 3 and 4 are dropped, but the highest object
// number still counts all four.
TEST_F(ChannelTest, limited_capacity_without_linear_store_keeps_the_first_frames) {
  cls_Capture_HDMI& channel = running_channel();
  channel.set_HDMIreceived([&] { channel.Store_HDMI_Buffer(); });
  channel.MaxFrames(2);
  frames(4, 20);
  EXPECT_EQ(channel.Buff_Num(), 2);
  EXPECT_EQ(channel.Highest_Video_object(), 4);
}

// A negative capacity is reported once under this location, stops capture, and leaves the capacity
// at 0.
TEST_F(ChannelTest, negative_capacity_is_a_failure_that_stops_capture) {
  cls_Capture_HDMI& channel = running_channel();
  channel.MaxFrames(-1);
  EXPECT_TRUE(channel.Stopped_after_error());
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].location, "maxframes of Class Module cls_Capture");
  EXPECT_EQ(channel.MaxFrames(), 0);
}

// Store throws inside the owner's callback, and the callback catches it; nothing enters the
// window.
TEST_F(ChannelTest, store_without_a_working_picture_fails_to_the_owner) {
  cls_Capture_HDMI& channel = make_channel();
  fake->open_source("video:1");
  channel.Capture_Run();  // no crop size: the working picture is empty
  bool failed = false;
  channel.set_HDMIreceived([&] {
    try {
      channel.Store_HDMI_Buffer();
    } catch (const std::exception&) {
      failed = true;
    }
  });
  channel.Post_linear(true);
  frames(1, 20);
  EXPECT_TRUE(failed);
  EXPECT_EQ(channel.Buff_Num(), 0);
}

// The channel lives in the fixture; leaving the inner scope only drops the reference, so the
// frames survive until make_channel destroys the channel.
TEST_F(ChannelTest, channel_end_empties_the_heat_window) {
  {
    cls_Capture_HDMI& channel = running_channel();
    channel.set_HDMIreceived([&] { channel.Store_HDMI_Buffer(); });
    channel.Post_linear(true);
    frames(2, 20);
  }
  ASSERT_EQ(g_Heat_frames().count(), 2);
  make_channel();  // replaces (destroys) the first channel
  EXPECT_EQ(g_Heat_frames().count(), 0);
}

// Emptying an already empty collection also succeeds.
TEST(EmptyCollection, removes_every_frame) {
  HeatFrames frames;
  for (int i = 0; i < 3; ++i) frames.add(std::make_unique<CVideobuff_RGB>());
  EXPECT_TRUE(Empty_Collection(frames));
  EXPECT_EQ(frames.count(), 0);
  EXPECT_TRUE(Empty_Collection(frames));
  EXPECT_EQ(frames.count(), 0);
}

}  // namespace
}  // namespace runora::test
