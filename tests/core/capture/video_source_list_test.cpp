/*
 * Tests Do_Enum, which walks the capture sources through a CaptureComponent into rows of source
 * number, name, format index and format text. It also tests saved_choice_rows and
 * source_list_report, which search and print those rows. FakeCaptureComponent plays back the
 * sources and records calls, and ReportRecorder collects the faults that are reported. The
 * expectations show that sources are opened in turn until one fails to open. Within one source, a
 * format whose text equals the row just before it is left out. A failure ends the walk but keeps
 * the rows already made.
 */
#include "capture/video_source_list.h"

#include <gtest/gtest.h>

#include "display_fixtures.h"
#include "infra/failure.h"

namespace runora {
namespace {

using test::format_of;

TEST(SourceEnumeration, lists_every_source_with_runs_of_equal_formats_once) {
  FakeCaptureComponent component(test::several_sources());
  const std::vector<VideoSourceListItem> expected = {
      {1, "USB3 HDMI Capture", 0, "1920*1080/25"},  // index 1 repeats index 0: left out
      {1, "USB3 HDMI Capture", 2, "1280*720/50"},
      {1, "USB3 HDMI Capture", 3, "1920*1080/25"},  // same text again after a different one
      {2, "Finish Cam", 0, "1920*1080/59.9"},
      {2, "Finish Cam", 1, "720*576/25"},
      {3, "USB3 HDMI Capture", 0, "1280*720/30"},   // first format of a source is always listed
      {4, "Track simulator", 0, "1920*1080/50"},
  };
  // Source numbers start at 1. A format keeps its own index even after a skipped repeat, so index
  // 2 follows index 0.
  EXPECT_EQ(Do_Enum(component), expected);
  // The search stops at the first source that does not open.
  EXPECT_EQ(component.calls().back(), "open_source video:5");
}

TEST(SourceEnumeration, the_rule_compares_within_one_source_only) {
  // The second source's first format equals the first source's last one: still listed.
  FakeCaptureComponent component({{{"A", ""}, {format_of(720, 576, 400000)}},
                                  {{"B", ""}, {format_of(720, 576, 400000), format_of(720, 576, 400000)}}});
  const auto items = Do_Enum(component);
  ASSERT_EQ(items.size(), 2U);
  EXPECT_EQ(items[1].friendly_name, "B");
  EXPECT_EQ(items[1].format_index, 0);
}

TEST(SourceEnumeration, no_source_leaves_the_list_empty) {
  // With no sources the first open fails, which ends the list without any report.
  FakeCaptureComponent component;
  test::ReportRecorder reports;
  EXPECT_TRUE(Do_Enum(component).empty());
  EXPECT_TRUE(reports.records.empty());
}

TEST(SourceEnumeration, a_failing_component_ends_the_enumeration_with_the_rows_so_far) {
  FakeCaptureComponent component(test::several_sources());
  test::ReportRecorder reports;
  // Only the next open_source call is made to fail, so the very first source is lost and the walk
  // reports once.
  component.fail_next("open_source");  // the first open fails outright
  EXPECT_TRUE(Do_Enum(component).empty());
  ASSERT_EQ(reports.records.size(), 1U);
  EXPECT_EQ(reports.records[0].location, "Do_Enum of Form Form_select_Video");

}

// Delegates to a fake and fails when the formats of one source are asked for.
class FailingAtSource final : public CaptureComponent {
 public:
  FailingAtSource(std::vector<FakeCaptureSource> sources, int failing_source)
      : fake_(std::move(sources)), failing_source_(failing_source) {}
  // The source number is read from the name before opening. A name it cannot read counts as 0.
  bool open_source(std::string_view name) override {
    opened_ = capture_source_number(name).value_or(0);
    return fake_.open_source(name);
  }
  CaptureSourceInfo source_info() const override { return fake_.source_info(); }
  // Only formats() throws, and only for the chosen source, so opening still succeeds and the walk
  // fails part way.
  std::vector<VideoFormat> formats() const override {
    if (opened_ == failing_source_) throw Failure(failure_number::io_error, "device gone");
    return fake_.formats();
  }
  // The other members forward unchanged to the fake.
  void set_format(int index) override { fake_.set_format(index); }
  std::optional<VideoFormat> format_in_use() const override { return fake_.format_in_use(); }
  void limit_frame_rate(int max_fps) override { fake_.limit_frame_rate(max_fps); }
  void run() override { fake_.run(); }
  void stop() override { fake_.stop(); }
  bool running() const override { return fake_.running(); }
  std::string build_number() const override { return fake_.build_number(); }

 private:
  FakeCaptureComponent fake_;
  int failing_source_;
  // 0 until the first open_source call.
  int opened_ = 0;
};

TEST(SourceEnumeration, a_source_failing_part_way_keeps_the_rows_before_it) {
  // Failing at source 2 keeps the three listed rows of source 1, and the thrown description is
  // what gets reported.
  FailingAtSource component(test::several_sources(), 2);
  test::ReportRecorder reports;
  const auto items = Do_Enum(component);
  ASSERT_EQ(items.size(), 3U);
  EXPECT_EQ(items.back().source_number, 1);
  ASSERT_EQ(reports.records.size(), 1U);
  EXPECT_EQ(reports.records[0].description, "device gone");
}

TEST(SourceEnumeration, a_format_without_a_frame_time_is_listed_with_empty_text_and_reported) {
  // A frame time of 0 gives empty text and a report, but the row is still listed. The next format
  // has different text, so it is not a repeat.
  FakeCaptureComponent component({{{"Broken", ""}, {format_of(640, 480, 0), format_of(640, 480, 400000)}}});
  test::ReportRecorder reports;
  const auto items = Do_Enum(component);
  ASSERT_EQ(items.size(), 2U);
  EXPECT_EQ(items[0].format_text, "");
  EXPECT_EQ(items[1].format_text, "640*480/25");
  ASSERT_EQ(reports.records.size(), 1U);
  EXPECT_EQ(reports.records[0].location, "Process_AMT of Module Module_HDMI_Support");
}

TEST(SourceEnumeration, the_saved_choice_is_found_by_exact_name_and_index_text) {
  FakeCaptureComponent component(test::several_sources());
  const auto items = Do_Enum(component);
  // Both sticks of the same name offer a format 0: both rows match.
  EXPECT_EQ(saved_choice_rows(items, "USB3 HDMI Capture", "0"), (std::vector<std::size_t>{0, 5}));
  EXPECT_EQ(saved_choice_rows(items, "USB3 HDMI Capture", "3"), (std::vector<std::size_t>{2}));
  EXPECT_TRUE(saved_choice_rows(items, "usb3 hdmi capture", "0").empty());  // case counts
  EXPECT_TRUE(saved_choice_rows(items, "USB3 HDMI Capture", "1").empty());  // a repeat that was left out
  EXPECT_TRUE(saved_choice_rows(items, "noname", "-1").empty());            // nothing saved yet
  EXPECT_TRUE(saved_choice_rows(items, "Finish Cam", "01").empty());
}

TEST(SourceEnumeration, the_list_report_has_a_heading_and_one_line_per_row) {
  const std::vector<VideoSourceListItem> items = {{1, "USB3 HDMI Capture", 0, "1920*1080/25"},
                                                  {2, "Finish Cam", 4, "1280*720/59.9"}};
  // Each row prints its four fields separated by two spaces, and every line ends in CRLF, the last
  // included.
  EXPECT_EQ(source_list_report(items, "2024-06-01 14:05:09", "Runora_HDMI", "1.2.3", "TRACKPC"),
            "Video source enumeration at 2024-06-01 14:05:09\r\n"
            "Program version Runora_HDMI 1.2.3 Computer name TRACKPC\r\n"
            "1  USB3 HDMI Capture  0  1920*1080/25\r\n"
            "2  Finish Cam  4  1280*720/59.9\r\n");
  // An empty list prints only the two heading lines.
  EXPECT_EQ(source_list_report({}, "t", "p", "v", "c"), "Video source enumeration at t\r\nProgram version p v Computer name c\r\n");
}

}  // namespace
}  // namespace runora
