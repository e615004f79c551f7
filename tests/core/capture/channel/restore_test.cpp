// Restoring the saved source: which source is found, what is sent to it, the texts kept, and the
// format text of a capture format.
#include "capture/process_amt.h"
#include "channel_fixture.h"
#include "infra/program_globals.h"
#include "infra/settings_store.h"
#include "support/temp_dir.h"

namespace runora::test {
namespace {

// The fixture sends the settings file to a temporary directory, so each test starts with no saved
// choice. It puts the global path back on destruction.
class RestoreTest : public ChannelTest {
 protected:
  RestoreTest() {
    saved_path_ = globals().ini_file_path;
    globals().ini_file_path = dir_.file("Runora_HDMI.ini");
  }
  ~RestoreTest() override { globals().ini_file_path = saved_path_; }

  // The format index is written as text, so tests can store values that are not numbers.
  void save_choice(const std::string& name, const std::string& property) {
    write_file(globals().ini_file_path,
               "[capturesettings]\nfriendlyname=" + name + "\nvideoproperty=" + property + "\n");
  }
  // The second and third sources share a name; the second offers three formats, where index 1 is
  // 1920 × 1080 at 50.
  std::vector<FakeCaptureSource> three_sources() {
    return {{{"USB Camera", "first"}, {format_of(1280, 720, 50)}},
            {{"HDMI Capture", "second"}, {format_of(1920, 1080, 25), format_of(1920, 1080, 50), format_of(720, 576, 25)}},
            {{"HDMI Capture", "third, same name"}, {format_of(640, 480, 30)}}};
  }
  // The fake's call log is searched for an open of exactly this source.
  bool opened(const std::string& source) const {
    for (const std::string& call : fake->calls()) {
      if (call == "open_source " + source) return true;
    }
    return false;
  }

 private:
  TempDir dir_;
  std::string saved_path_;
};

// Frame times count 10 000 000 per second, as the Process_AMT test shows: 400000 is 25 fps and
// 200000 is 50 fps. The search stops at the first match, so the third source is never opened.
TEST_F(RestoreTest, finds_the_first_source_of_the_saved_name_and_configures_it) {
  save_choice("HDMI Capture", "1");
  cls_Capture_HDMI& channel = make_channel(three_sources());
  ASSERT_TRUE(channel.Set_Source_from_Saved());
  EXPECT_TRUE(channel.SourcePropFound());
  EXPECT_EQ(fake->opened_index(), 1) << "the lower-numbered of two equal names";
  EXPECT_FALSE(opened("video:3")) << "sources after the match are not opened";
  EXPECT_EQ(channel.Current_FriendlyName(), "HDMI Capture");
  EXPECT_EQ(channel.Current_PropertyString(), "1920*1080/50");
  EXPECT_EQ(channel.MaxInterval(), "400000");
  EXPECT_EQ(channel.MinInterval(), "200000");
  EXPECT_EQ(fake->frame_rate_limit(), 25) << "\"Limit capture to 25 fps\" is ticked unless the owner says otherwise";
  EXPECT_TRUE(shown().empty());
  EXPECT_TRUE(reports.empty());
}

TEST_F(RestoreTest, rate_limit_follows_the_check_box) {
  save_choice("USB Camera", "0");
  cls_Capture_HDMI& channel = make_channel(three_sources());
  channel.set_limit_fps_query([] { return false; });
  ASSERT_TRUE(channel.Set_Source_from_Saved());
  EXPECT_EQ(fake->frame_rate_limit(), 0);
  EXPECT_EQ(channel.Current_PropertyString(), "1280*720/50");
}

// With no saved index, −1 is sent unchanged, and the text describes the format the component
// keeps, its first.
TEST_F(RestoreTest, unset_format_index_is_sent_as_is_and_the_format_in_use_is_described) {
  write_file(globals().ini_file_path, "[capturesettings]\nfriendlyname=HDMI Capture\n");
  cls_Capture_HDMI& channel = make_channel(three_sources());
  ASSERT_TRUE(channel.Set_Source_from_Saved());
  EXPECT_EQ(fake->calls().back(), "set_format -1");
  EXPECT_EQ(channel.Current_PropertyString(), "1920*1080/25") << "the component kept its first format";
}

// The first source is taken and saved back with format index 0, so the next restore finds it.
TEST_F(RestoreTest, no_saved_choice_takes_the_first_source_quietly_and_saves_it) {
  cls_Capture_HDMI& channel = make_channel(three_sources());
  ASSERT_TRUE(channel.Set_Source_from_Saved());
  EXPECT_TRUE(shown().empty()) << "nothing was saved, so nothing has gone";
  EXPECT_EQ(fake->opened_index(), 0);
  EXPECT_EQ(channel.Current_FriendlyName(), "USB Camera");
  EXPECT_EQ(channel.Current_PropertyString(), "1280*720/50");
  EXPECT_EQ(read_setting("capturesettings", "friendlyname", ""), "USB Camera");
  EXPECT_EQ(read_setting("capturesettings", "videoproperty", ""), "0");
}

// With three sources, video:4 is the first missing source, so the search tries it and stops before
// video:5. The saved name is kept, not overwritten.
TEST_F(RestoreTest, saved_source_that_has_gone_is_searched_to_the_end_and_reported) {
  save_choice("Old capture stick", "0");
  cls_Capture_HDMI& channel = make_channel(three_sources());
  EXPECT_FALSE(channel.Set_Source_from_Saved());
  EXPECT_FALSE(channel.SourcePropFound());
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0].text, "Could not find the saved Video source! Please re-select Video source!");
  EXPECT_TRUE(opened("video:4")) << "the search runs until a source is missing";
  EXPECT_FALSE(opened("video:5"));
  EXPECT_EQ(read_setting("capturesettings", "friendlyname", ""), "Old capture stick");
}

// Only the letter case differs from the saved name, and the source is not found.
TEST_F(RestoreTest, name_comparison_is_exact) {
  save_choice("hdmi capture", "0");
  cls_Capture_HDMI& channel = make_channel(three_sources());
  EXPECT_FALSE(channel.Set_Source_from_Saved());
}

// A refused first open ends the search with a report rather than the "not found" message.
TEST_F(RestoreTest, component_that_cannot_search_is_reported) {
  save_choice("HDMI Capture", "0");
  FakeCaptureSource unused{{"x", "y"}, {}};
  cls_Capture_HDMI& channel = make_channel({unused});
  fake->fail_next("open_source");  // the component itself refuses to search
  EXPECT_FALSE(channel.Set_Source_from_Saved());
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].location, "Set_Source_from_Saved of Function cls_Capture_HDMI");
  EXPECT_FALSE(channel.SourcePropFound());
}

// A failing set_format aborts the restore, and it is only reported: no message is shown.
TEST_F(RestoreTest, failing_component_call_is_reported_and_the_restore_fails) {
  save_choice("HDMI Capture", "1");
  cls_Capture_HDMI& channel = make_channel(three_sources());
  fake->fail_next("set_format");
  EXPECT_FALSE(channel.Set_Source_from_Saved()) << "a restore that broke off is no success";
  EXPECT_FALSE(channel.SourcePropFound());
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].location, "Set_Source_from_Saved of Function cls_Capture_HDMI");
  EXPECT_TRUE(shown().empty());
}

// A format index that does not parse is reported as error 13, and no set_format call is made at
// all.
TEST_F(RestoreTest, format_index_that_is_no_number_is_reported_not_sent) {
  save_choice("HDMI Capture", "1; rm");
  cls_Capture_HDMI& channel = make_channel(three_sources());
  EXPECT_FALSE(channel.Set_Source_from_Saved());
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].number, 13);
  for (const std::string& call : fake->calls()) EXPECT_NE(call.rfind("set_format", 0), 0u) << call;
}

// Index 2 is 720 × 576 at 25, and the captured frames have that size.
TEST_F(RestoreTest, restored_source_is_captured_with_its_format) {
  save_choice("HDMI Capture", "2");
  cls_Capture_HDMI& channel = make_channel(three_sources());
  ASSERT_TRUE(channel.Set_Source_from_Saved());
  channel.set_HDMI_Crop(600, 576);
  channel.Do_CROP(true);
  channel.Capture_Run();
  frame_at(1000);
  EXPECT_EQ(channel.HDMI_Sample_Dimensions(), "720*576");
  EXPECT_EQ(received, 1);
}

// The rate is 10 000 000 / frame time, shown to one decimal with a trailing .0 dropped: 166 833
// gives 59.94 → "59.9", 333 667 gives 29.997 → "30", and 80 000 gives 125. A missing format gives
// the fixed error text.
TEST(ProcessAmt, format_texts) {
  EXPECT_EQ(Process_AMT(VideoFormat{1920, 1080, 400'000, false, ""}), "1920*1080/25");
  EXPECT_EQ(Process_AMT(VideoFormat{1280, 720, 166'833, false, ""}), "1280*720/59.9");
  EXPECT_EQ(Process_AMT(VideoFormat{720, 576, 333'667, false, ""}), "720*576/30");   // 29.997 -> 30.0
  EXPECT_EQ(Process_AMT(VideoFormat{720, 480, 333'333, false, ""}), "720*480/30");
  EXPECT_EQ(Process_AMT(VideoFormat{640, 480, 80'000, false, ""}), "640*480/125");
  EXPECT_EQ(Process_AMT(std::nullopt), "Corrupt data!");
}

// A zero frame time cannot be divided by, so it is reported and gives an empty text.
TEST(ProcessAmt, frame_time_of_zero_is_reported_and_gives_no_text) {
  std::vector<FailureRecord> reports;
  const ErrorReportSink previous = install_error_report_sink([&](const FailureRecord& r) { reports.push_back(r); });
  EXPECT_EQ(Process_AMT(VideoFormat{1920, 1080, 0, false, ""}), "");
  // The previous sink goes back before the assertions, so a failed ASSERT cannot leave this test's
  // sink installed.
  install_error_report_sink(previous);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].location, "Process_AMT of Module Module_HDMI_Support");
}

}  // namespace
}  // namespace runora::test
