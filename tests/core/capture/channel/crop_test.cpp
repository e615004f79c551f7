// The centred crop: where the window lies, that it is a 1:1 copy of the bottom-up frame, a crop
// larger than the frame, and what happens to a frame that cannot be cropped.
#include <cstring>
#include <vector>

#include "capture/crop_geometry.h"
#include "channel_fixture.h"

namespace runora::test {
namespace {

struct GeometryCase {
  std::int32_t video_width, video_height, crop_width, crop_height;
  std::int32_t left, top;
};

// Each offset is (frame size − crop size) / 2, with an exact half rounded to the even neighbour:
// 1920 − 1279 = 641 gives 320.5 → 320, 1920 − 1277 = 643 gives 321.5 → 322, and 720 − 800 = −80
// gives −40, so a larger crop starts before the frame.
TEST(CropGeometry, centred_with_halves_to_even) {
  const GeometryCase cases[] = {
      {1920, 1080, 1920, 1080, 0, 0},     // equal size
      {1920, 1080, 1279, 1080, 320, 0},   // 320.5 -> 320
      {1920, 1080, 1277, 1079, 322, 0},   // 321.5 -> 322, 0.5 -> 0
      {1920, 1080, 1281, 1077, 320, 2},   // 319.5 -> 320, 1.5 -> 2
      {1920, 1080, 600, 1080, 660, 0},
      {1920, 1080, 400, 880, 760, 100},
      {720, 576, 800, 600, -40, -12},     // larger than the frame
  };
  for (const GeometryCase& c : cases) {
    // The streamed sizes name the failing row, since the loop gives no index.
    const CropWindow w = centred_crop(c.video_width, c.video_height, c.crop_width, c.crop_height);
    EXPECT_EQ(w.left, c.left) << c.video_width << " - " << c.crop_width;
    EXPECT_EQ(w.top, c.top) << c.video_height << " - " << c.crop_height;
  }
}

// A bottom-up frame with padded rows whose pixel (x, y from the top) is unique.
struct TestFrame {
  // The stride comes from the DIB's own row rule, so this frame has the same row layout as the
  // pictures the channel copies from.
  std::int32_t width, height, stride;
  std::vector<std::uint8_t> bytes;

  // Every byte starts as 0xEE, so padding never holds pixel data.
  TestFrame(std::int32_t w, std::int32_t h) : width(w), height(h), stride(cDIBSection::bytes_per_scan_line(w)) {
    // Exactly the bytes the frame has: a read past them is caught by the address sanitizer.
    bytes.assign(static_cast<std::size_t>(stride) * static_cast<std::size_t>(h), 0xEE);
    for (std::int32_t y = 0; y < h; ++y) {
      for (std::int32_t x = 0; x < w; ++x) {
        const Bgr p = expected(x, y);
        // Row y from the top lies at row h − 1 − y in memory because the frame is bottom-up: in a
        // 77-row frame, y = 0 starts at 76 × stride.
        std::uint8_t* at = bytes.data() + static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(stride) +
                           static_cast<std::size_t>(x) * 3;
        at[0] = p.blue;
        at[1] = p.green;
        at[2] = p.red;
      }
    }
  }
  // Blue and green are x and y, exact while both stay below 256. Red runs from 1 to 250, so a
  // frame pixel is never zero, and an uncopied black pixel cannot pass for frame data.
  static Bgr expected(std::int32_t x, std::int32_t y) {
    return Bgr{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(1 + (x + 3 * y) % 250)};
  }
  // The view points into this frame's bytes, so the frame must outlive every use of the view.
  FrameView view() const { return FrameView{bytes.data(), width, height, stride}; }
};

TEST(CropCopy, equals_the_centred_rectangle_of_the_frame_at_odd_sizes) {
  // A 101 × 77 frame makes several cases odd: 100 × 76 gives offsets 0.5 → 0, 0.5 → 0; 2 × 77
  // gives 49.5 → 50; 35 × 39 gives 33, 19; 1 × 1 gives 50, 38.
  const TestFrame frame(101, 77);
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{{35, 39}, {101, 77}, {1, 1}, {100, 76}, {2, 77}}) {
    cDIBSection crop;
    ASSERT_TRUE(crop.Create(w, h));
    const CropWindow window = centred_crop(frame.width, frame.height, w, h);
    ASSERT_TRUE(copy_centred_crop(frame.view(), window, crop));
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        // The copy is 1:1 and top-down: crop pixel (x, y) must equal frame pixel (left + x, top +
        // y).
        ASSERT_EQ(crop.pixel(x, y), TestFrame::expected(window.left + x, window.top + y))
            << w << "x" << h << " at " << x << "," << y;
      }
    }
  }
}

// A 31 × 17 crop of a 20 × 10 frame gives offsets (−11)/2 = −5.5 → −6 and (−7)/2 = −3.5 → −4.
TEST(CropCopy, crop_larger_than_the_frame_reads_only_the_frame_and_leaves_the_rest_black) {
  const TestFrame frame(20, 10);
  cDIBSection crop;
  ASSERT_TRUE(crop.Create(31, 17));
  // The crop is painted white first, so black outside the frame proves that the copy wrote it
  // rather than left it as it was.
  crop.Fill_with_RGB(0xFFFFFF);
  const CropWindow window = centred_crop(20, 10, 31, 17);  // left -6 (-5.5), top -4 (-3.5)
  ASSERT_EQ(window.left, -6);
  ASSERT_EQ(window.top, -4);
  ASSERT_TRUE(copy_centred_crop(frame.view(), window, crop));
  for (int y = 0; y < 17; ++y) {
    for (int x = 0; x < 31; ++x) {
      const int fx = x + window.left;
      const int fy = y + window.top;
      // Crop pixel (6, 4) maps to frame (0, 0), and crop (26, 14) maps to frame (20, 10), the
      // first pixel past the frame in both directions.
      const bool inside = fx >= 0 && fy >= 0 && fx < 20 && fy < 10;
      ASSERT_EQ(crop.pixel(x, y), inside ? TestFrame::expected(fx, fy) : Bgr{}) << x << "," << y;
    }
  }
}

// Each call changes one thing from a readable 8 × 8 frame with stride 24: null bytes, a stride of
// 20 below 8 × 3, zero width, negative height, and a target picture that was never created.
TEST(CropCopy, unreadable_frames_are_refused) {
  cDIBSection crop;
  ASSERT_TRUE(crop.Create(8, 8));
  const std::vector<std::uint8_t> bytes(64 * 3 * 8);
  EXPECT_FALSE(copy_centred_crop(FrameView{nullptr, 8, 8, 24}, {}, crop));
  EXPECT_FALSE(copy_centred_crop(FrameView{bytes.data(), 8, 8, 20}, {}, crop)) << "stride below width * 3";
  EXPECT_FALSE(copy_centred_crop(FrameView{bytes.data(), 0, 8, 24}, {}, crop));
  EXPECT_FALSE(copy_centred_crop(FrameView{bytes.data(), 8, -8, 24}, {}, crop));
  cDIBSection empty;
  EXPECT_FALSE(copy_centred_crop(FrameView{bytes.data(), 8, 8, 24}, {}, empty));
}

// A 1279 × 1079 crop of 1920 × 1080 gives left 320.5 → 320 and top 0.5 → 0, so crop (x, y) shows
// source (320 + x, y).
TEST_F(ChannelTest, working_picture_holds_the_centre_of_each_frame) {
  source_format = format_of(1920, 1080, 50);
  cls_Capture_HDMI& channel = running_channel(1279, 1079);
  frame_at(1000);
  const cDIBSection& crop = channel.Crop_DIB();
  ASSERT_EQ(crop.Width(), 1279);
  ASSERT_EQ(crop.Height(), 1079);
  // The fake's pattern: blue = x mod 256, green = y mod 256, red = the frame's seed (1000 & 0xFF).
  const auto pattern = [](int x, int y) {
    return Bgr{static_cast<std::uint8_t>(x & 0xFF), static_cast<std::uint8_t>(y & 0xFF), static_cast<std::uint8_t>(1000 & 0xFF)};
  };
  EXPECT_EQ(crop.pixel(0, 0), pattern(320, 0));
  EXPECT_EQ(crop.pixel(1278, 1078), pattern(320 + 1278, 1078));
  EXPECT_EQ(crop.pixel(17, 500), pattern(337, 500));
  // The buffer length is width × 3 × height of the crop, 4 140 123 bytes.
  EXPECT_EQ(channel.Video_Buff_len(), 1279 * 1079 * 3);
}

// The window follows each frame's own size. After the switch to 720 × 576, a 600-wide crop starts
// at (720 − 600) / 2 = 60, and the pattern's blue is x, so pixel (0, 0) has blue 60.
TEST_F(ChannelTest, a_frame_of_another_size_is_cropped_by_its_own_size) {
  FakeCaptureSource source{{"Camera", "two formats"}, {format_of(1920, 1080, 50), format_of(720, 576, 25)}};
  cls_Capture_HDMI& channel = make_channel({source});
  fake->open_source("video:1");
  channel.set_HDMI_Crop(600, 576);
  channel.Do_CROP(true);
  channel.Capture_Run();
  frame_at(1000);
  EXPECT_EQ(channel.HDMI_Sample_Dimensions(), "1920*1080");
  fake->set_format(1);
  frame_at(1040);
  EXPECT_EQ(channel.HDMI_Sample_Dimensions(), "720*576");
  EXPECT_EQ(channel.Crop_DIB().pixel(0, 0).blue, 60) << "left = 360 - 300";
  EXPECT_FALSE(channel.Stopped_after_error());
  EXPECT_EQ(received, 2);
}

// The stride of 100 is below 1920 × 3 = 5760, so the copy is refused. The owner's stop handler
// then runs exactly once, and the frame is not passed on.
TEST_F(ChannelTest, frame_that_cannot_be_cropped_stops_all_cameras) {
  cls_Capture_HDMI& channel = running_channel();
  int stops = 0;
  channel.set_emergency_stop([&] {
    ++stops;
    channel.Stop_Capture();
  });
  frame_at(1000);
  ASSERT_EQ(received, 1);
  const std::vector<std::uint8_t> bytes(16);
  fake->deliver_frame(FrameView{bytes.data(), 1920, 1080, 100});  // stride far too small for the width
  EXPECT_EQ(stops, 1);
  EXPECT_TRUE(channel.Stopped_after_error());
  EXPECT_EQ(received, 1) << "the owner is not told of the frame";
  EXPECT_FALSE(channel.Running());
  EXPECT_FALSE(fake->running());
}

// With no stop handler set, a frame with null bytes still leaves the channel stopped and flagged.
TEST_F(ChannelTest, without_an_owner_stop_the_channel_stops_itself) {
  cls_Capture_HDMI& channel = running_channel();
  fake->deliver_frame(FrameView{nullptr, 1920, 1080, 5760});
  EXPECT_TRUE(channel.Stopped_after_error());
  EXPECT_FALSE(channel.Running());
}

// Once the channel is marked, frames keep arriving, but none is counted as received.
TEST_F(ChannelTest, no_frame_reaches_the_owner_once_stopped_after_an_error) {
  cls_Capture_HDMI& channel = running_channel();
  frame_at(1000);
  channel.Mark_stopped_after_error();  // by the board's input handling, for example
  frame_at(1040);
  EXPECT_EQ(received, 1);
}

// A crop size is set but Do_CROP is never switched on, so the frame reaches the owner while the
// working picture is not written.
TEST_F(ChannelTest, frames_are_not_cropped_unless_asked) {
  cls_Capture_HDMI& channel = make_channel();
  fake->open_source("video:1");
  channel.set_HDMI_Crop(600, 1080);
  channel.Capture_Run();
  frame_at(1000);
  EXPECT_EQ(received, 1);
  EXPECT_EQ(channel.Crop_DIB().pixel(0, 0), Bgr{}) << "the working picture stays as created";
}

}  // namespace
}  // namespace runora::test
