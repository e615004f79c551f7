// The V4L2 backend against a scripted device: which nodes become sources, which modes become
// formats, and how the registry orders them before the simulator.
#include <gtest/gtest.h>

#include "capture/capture_source_registry.h"
#include "capture/device_capture_component.h"
#include "capture/v4l2_modes.h"
#include "capture/v4l2_provider.h"
#include "support/core_app.h"
#include "fake_v4l2_io.h"
#include "infra/failure.h"

namespace runora {
namespace {

using test::FakeV4l2Format;
using test::FakeV4l2Io;
using test::FakeV4l2Node;

// YUYV at 1920x1080 with rates 1/50 and 1/25, and at 720x576 with 1/25: three modes in all.
FakeV4l2Node capture_node(std::string path, std::string card) {
  FakeV4l2Node n;
  n.path = std::move(path);
  n.card = std::move(card);
  n.formats = {{V4L2_PIX_FMT_YUYV, 0, {{1920, 1080, {{1, 50}, {1, 25}}}, {720, 576, {{1, 25}}}}, false, {}}};
  return n;
}

TEST(V4l2Sources, only_streaming_capture_nodes_are_sources_named_by_card_driver_and_bus) {
  auto io = std::make_shared<FakeV4l2Io>();
  FakeV4l2Node metadata = capture_node("/dev/video1", "HD Camera");
  // Its device_caps lack VIDEO_CAPTURE, although the fake's whole-device capabilities add
  // META_CAPTURE to every node.
  metadata.capabilities = V4L2_CAP_META_CAPTURE | V4L2_CAP_STREAMING;
  FakeV4l2Node busy = capture_node("/dev/video2", "Busy Stick");
  // Opening fails with EACCES, so the node must be dropped from the list.
  busy.open_error = EACCES;
  FakeV4l2Node read_only = capture_node("/dev/video3", "Old Tuner");
  // Read/write only, with no STREAMING capability.
  read_only.capabilities = V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_READWRITE;
  // A card name that fills the whole field leaves no terminating NUL.
  FakeV4l2Node full_name = capture_node("/dev/video4", std::string(32, 'N'));
  // With an empty bus the description is the driver alone.
  full_name.bus = "";
  io->nodes = {capture_node("/dev/video0", "HD Camera"), metadata, busy, read_only, full_name};

  V4l2Provider provider(io);
  const std::vector<CaptureSourceInfo> sources = provider.list_sources();
  // Of five nodes only /dev/video0 and /dev/video4 qualify.
  ASSERT_EQ(sources.size(), 2u);
  EXPECT_EQ(sources[0].friendly_name, "HD Camera");
  EXPECT_EQ(sources[0].description, "uvcvideo, usb-0000:00:14.0-1");
  EXPECT_EQ(sources[1].friendly_name, std::string(32, 'N'));
  EXPECT_EQ(sources[1].description, "uvcvideo");
  // Every probe opened for QUERYCAP must have been closed again.
  EXPECT_EQ(io->open_descriptors, 0) << "listing leaves no device open";

  // The second source is the node at /dev/video4, not the second node of the machine.
  std::unique_ptr<CaptureDevice> opened = provider.open_device(1);
  ASSERT_TRUE(opened);
  EXPECT_EQ(io->open_descriptors, 1);
  opened.reset();
  EXPECT_EQ(io->open_descriptors, 0);
  // Index 2 is past the two listed sources.
  EXPECT_THROW(provider.open_device(2), Failure);
}

TEST(V4l2Sources, a_device_gone_between_listing_and_opening_is_a_failure_not_a_source) {
  auto io = std::make_shared<FakeV4l2Io>();
  io->nodes = {capture_node("/dev/video0", "Stick")};
  V4l2Provider provider(io);
  ASSERT_EQ(provider.list_sources().size(), 1u);
  // The node vanishes, so the fake's open now returns -ENOENT.
  io->nodes.clear();
  EXPECT_THROW(provider.open_device(0), Failure);
}

TEST(V4l2Sources, formats_are_every_native_format_size_and_rate) {
  auto io = std::make_shared<FakeV4l2Io>();
  FakeV4l2Node node = capture_node("/dev/video0", "Stick");
  node.formats.push_back({V4L2_PIX_FMT_MJPEG, V4L2_FMT_FLAG_COMPRESSED, {{1280, 720, {{1, 30}}}}, false, {}});
  // Left out: a conversion the library offers, a compressed format we cannot decode, a size
  // beyond reason and a rate with a zero denominator.
  node.formats.push_back({V4L2_PIX_FMT_BGR24, V4L2_FMT_FLAG_EMULATED, {{640, 480, {{1, 30}}}}, false, {}});
  node.formats.push_back({V4L2_PIX_FMT_H264, V4L2_FMT_FLAG_COMPRESSED, {{1920, 1080, {{1, 30}}}}, false, {}});
  // 100000x10 is the size beyond reason, and 1/0 is the rate with a zero denominator; 640x480 at
  // 1/15 survives.
  node.formats.push_back({V4L2_PIX_FMT_NV12, 0, {{100000, 10, {{1, 30}}}, {640, 480, {{1, 0}, {1, 15}}}}, false, {}});
  // A size with no rate list still counts, with an unknown rate.
  node.formats.push_back({V4L2_PIX_FMT_UYVY, 0, {{320, 240, {}}}, false, {}});
  io->nodes = {node};

  V4l2Provider provider(io);
  ASSERT_EQ(provider.list_sources().size(), 1u);
  const std::unique_ptr<CaptureDevice> device = provider.open_device(0);
  const std::vector<VideoFormat> formats = device->formats();
  // Intervals are in 100-nanosecond units: 1/50 s is 200000, 1/25 is 400000, 1/30 is 333333 and
  // 1/15 is 666666. The fourcc appears as text.
  const std::vector<VideoFormat> expected = {
      {1920, 1080, 200000, false, "YUYV"}, {1920, 1080, 400000, false, "YUYV"}, {720, 576, 400000, false, "YUYV"},
      {1280, 720, 333333, false, "MJPG"},  {640, 480, 666666, false, "NV12"},   {320, 240, 0, false, "UYVY"}};
  EXPECT_EQ(formats, expected);
}

TEST(V4l2Sources, a_size_range_offers_the_usual_sizes_inside_it) {
  auto io = std::make_shared<FakeV4l2Io>();
  FakeV4l2Node node = capture_node("/dev/video0", "Card");
  FakeV4l2Format ranged{V4L2_PIX_FMT_YUYV, 0, {}, true, {}};
  // Width 640 to 1280 in steps of 32, height 480 to 720 in steps of 8.
  ranged.range = {640, 1280, 32, 480, 720, 8};
  node.formats = {ranged};
  io->nodes = {node};
  std::vector<std::pair<std::uint32_t, std::uint32_t>> sizes;
  const int fd = io->open_device("/dev/video0");
  // Calls the mode lister directly on a raw descriptor, without going through the provider.
  for (const V4l2Mode& m : list_v4l2_modes(*io, fd)) sizes.emplace_back(m.width, m.height);
  io->close_device(fd);
  // 720x576 and 720x480 are off the 32-pixel width step; 1024x768 is too tall.
  const std::vector<std::pair<std::uint32_t, std::uint32_t>> expected = {{1280, 720}, {640, 480}};
  EXPECT_EQ(sizes, expected);
}

TEST(V4l2Sources, fourcc_text_never_shows_unprintable_bytes) {
  EXPECT_EQ(fourcc_text(V4L2_PIX_FMT_YUYV), "YUYV");
  // Trailing spaces are trimmed from the text.
  EXPECT_EQ(fourcc_text(v4l2_fourcc('Y', '1', '6', ' ')), "Y16");
  // Unprintable bytes, a zero byte included, each show as '?' while printable ones stay.
  EXPECT_EQ(fourcc_text(0x00FF4241u), "AB??");
}

// A stub provider with one fixed source, whose open returns nullptr; it exists only to rank
// against the cameras.
class RankedProvider final : public CaptureSourceProvider {
 public:
  explicit RankedProvider(CaptureSourceRank rank) : rank_(rank) {}
  CaptureSourceRank rank() const override { return rank_; }
  std::vector<CaptureSourceInfo> list_sources() override { return {{"Runora Track Simulator", "Simulated"}}; }
  std::unique_ptr<CaptureDevice> open_device(std::size_t) override { return nullptr; }

 private:
  CaptureSourceRank rank_;
};

TEST(V4l2Sources, cameras_come_before_the_simulator_and_select_their_format_by_index) {
  test::core_app();
  auto io = std::make_shared<FakeV4l2Io>();
  io->nodes = {capture_node("/dev/video0", "HD Camera"), capture_node("/dev/video2", "Second")};
  CaptureSourceRegistry registry;
  // The simulator is added first, so the expected order shows ranking and not insertion order.
  registry.add_provider(std::make_unique<RankedProvider>(CaptureSourceRank::simulator));
  registry.add_provider(std::make_unique<V4l2Provider>(io));
  const std::vector<CaptureSourceRegistry::Entry> entries = registry.list_sources();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].info.friendly_name, "HD Camera");
  EXPECT_EQ(entries[1].info.friendly_name, "Second");
  EXPECT_EQ(entries[2].info.friendly_name, "Runora Track Simulator");

  DeviceCaptureComponent component(registry);
  // The test expects "video:2" to select the node named Second, which sits at /dev/video2.
  ASSERT_TRUE(component.open_source("video:2"));
  EXPECT_EQ(component.get("sourceFriendlyName"), "Second");
  EXPECT_EQ(component.get("sourceDescription"), "uvcvideo, usb-0000:00:14.0-1");
  // Second is a capture_node, so it has three modes.
  EXPECT_EQ(component.get("numprops"), "3");
  // Mode 0 is 1920x1080, listed at 1/50 and 1/25, so its rates span 200000 to 400000.
  component.set("GetIntervals", "0");
  EXPECT_EQ(component.get("MinInterval"), "200000");
  EXPECT_EQ(component.get("MaxInterval"), "400000");
  // Mode 2 is 720x576 at 1/25, and run must pass both to S_FMT and S_PARM.
  component.set("SetFormat", "2");
  component.run();
  EXPECT_EQ(io->set_format.width, 720u);
  EXPECT_EQ(io->set_format.height, 576u);
  EXPECT_EQ(io->set_format.pixelformat, V4L2_PIX_FMT_YUYV);
  EXPECT_EQ(io->set_interval.numerator, 1u);
  EXPECT_EQ(io->set_interval.denominator, 25u);
  EXPECT_EQ(component.format_in_use()->height, 576);
  component.stop();
  // Stop must undo every buffer mapping made while streaming.
  EXPECT_EQ(io->mapped, 0u);
}

}  // namespace
}  // namespace runora
