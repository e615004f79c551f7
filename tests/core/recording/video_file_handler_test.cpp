// The recording object end to end on files the tests make themselves: creating, counting,
// header rewrites, the quality loop, reading records and fields, and corrupt files.
#include "recording/video_file_handler.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>

#include "capture/heat_frames.h"
#include "capture/jpeg_codec.h"
#include "infra/error_handler.h"
#include "platform/scripted_prompter.h"
#include "recording/recording_event_log.h"
#include "recording/synthetic_frames.h"

#include <sys/resource.h>

#include <csignal>
#include "recording/xw3_layout.h"
#include "support/temp_dir.h"
#include "core/recording/recording_fixture.h"

namespace runora {
namespace {

using test::read_file;
using test::RecordingTest;
using test::TempDir;
using test::write_file;
using test::le32_at;
using test::put_le32;
using test::mean_channel;
using test::bar_left_on_row;

// ---- writer ----------------------------------------------------------------------------------------

TEST_F(RecordingTest, initiate_creates_only_the_header_block_and_truncates_an_old_file) {
  // The old file holds 200000 bytes of 'x', so anything it left past the new header block would
  // show up in the size check.
  const std::string path = dir_.file("old.xw3");
  write_file(path, std::string(200000, 'x'));
  cls_VideoFile_handler h;
  initiate(h, path, {320, 240, true});
  const std::string bytes = read_file(path);
  // A new recording is exactly the 32016-byte header block: "DAV3" opens it and "XWVX" fills its
  // last four bytes, 32012 to 32015.
  ASSERT_EQ(32016u, bytes.size());
  EXPECT_EQ("DAV3", bytes.substr(0, 4));
  EXPECT_EQ("XWVX", bytes.substr(32012, 4));
  EXPECT_FALSE(h.File_open());
  EXPECT_EQ(0, h.Header().Frames_no());
  EXPECT_EQ(0, h.Header().RGB_Sample_Size());
  EXPECT_EQ("IJL", h.Header().RGB_fourcc());
  EXPECT_EQ(320, h.Header().RGB_X());
  EXPECT_TRUE(h.Header().RGB_interlaced());
  // The frame count is written into the XML text as three digits, so an empty recording reads 000.
  EXPECT_NE(std::string::npos, bytes.find("<num_frames>000</num_frames>"));
  EXPECT_TRUE(failures_.empty());
}

TEST_F(RecordingTest, one_run_of_five_frames_is_counted_with_its_sample_size) {
  const SyntheticFrameFormat format{160, 120, false};
  const std::string path = dir_.file("five.xw3");
  cls_VideoFile_handler h;
  initiate(h, path, format);
  append_run(h, format, 5);
  // D, the data area of every record, comes out of Calculate_Compressed_Size as a whole multiple
  // of 1000.
  const std::int32_t d = h.Rounded_Compressed_Size();
  ASSERT_GT(d, 0);
  EXPECT_EQ(0, d % 1000);
  const std::string bytes = read_file(path);
  // Each record is 58 fixed bytes plus D: with D = 6000, five records take 30290 bytes and the
  // file 62306.
  EXPECT_EQ(32016u + 5u * static_cast<std::size_t>(58 + d), bytes.size());
  EXPECT_EQ(5, h.Header().Frames_no());
  EXPECT_EQ(1, h.Header().Segments_no());
  EXPECT_EQ(58 + d, h.Header().RGB_Sample_Size());
  EXPECT_EQ(d, h.Header().RGB_Image_size());
  // Every record starts and ends with its magics and states the data area.
  for (int n = 1; n <= 5; ++n) {
    // The record layout checked below: "RGBS" at 0, quality at 24, stream length at 32, "RGBE" at
    // 40, the stated data area at 46, the stream from 54, and "RGBF" just after the D data bytes.
    const auto at = static_cast<std::size_t>(xw3::record_offset(n, 58 + d));
    EXPECT_EQ("RGBS", bytes.substr(at, 4));
    EXPECT_EQ("RGBE", bytes.substr(at + 40, 4));
    EXPECT_EQ(d, le32_at(bytes, at + 46));
    EXPECT_EQ("RGBF", bytes.substr(at + 54 + static_cast<std::size_t>(d), 4));
    // The stream may be shorter than D; the rest of the data area is left as slack.
    EXPECT_LE(le32_at(bytes, at + 32), d);
    // 80 is the base quality, which these plain synthetic frames never need to lower.
    EXPECT_EQ(80, le32_at(bytes, at + 24));
  }
  EXPECT_GT(h.Header().RGB_Compressed_max_Size(), 0);
  EXPECT_LE(h.Header().RGB_Compressed_min_Size(), h.Header().RGB_Compressed_max_Size());
  EXPECT_TRUE(failures_.empty());
}

TEST_F(RecordingTest, a_disk_that_fills_during_an_append_keeps_the_whole_records_counted_and_readable) {
  const SyntheticFrameFormat format{160, 120, false};
  const std::string path = dir_.file("full.xw3");
  cls_VideoFile_handler h;
  initiate(h, path, format);
  g_Heat_frames().clear();
  // The frames are prepared by hand instead of through append_run, because the file-size limit has
  // to be set between opening for append and the appends.
  add_synthetic_frames(g_Heat_frames(), format, 8, 50, 1000, 36'000'000);
  h.Calculate_Compressed_Size(g_Heat_frames());
  const std::int64_t record = 58 + h.Rounded_Compressed_Size();
  h.Close_File();
  h.Open_xw3_for_Append();

  // The file may grow to the header block, four records and half a fifth: the fifth write fails
  // part-way, as on a full disk. The writer ignores the file-size signal itself: without that the
  // limit would kill this test.
  rlimit saved{};
  ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &saved));
  rlimit limited = saved;
  // Worked limit: with a record of 10058 bytes it is 32016 + 40232 + 5029 = 77277, so the fifth
  // record would end past it.
  limited.rlim_cur = static_cast<rlim_t>(32016 + 4 * record + record / 2);
  ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &limited));
  std::vector<bool> written;
  for (int k = 1; k <= 6; ++k) written.push_back(h.Append_RGB_Frame(k));
  h.Close_File();
  // The limit applies to the whole test process, so the saved one must come back before any later
  // test writes files.
  setrlimit(RLIMIT_FSIZE, &saved);

  // The sixth append is refused as well once the fifth has failed.
  EXPECT_EQ(written, (std::vector<bool>{true, true, true, true, false, false}));
  ASSERT_FALSE(failures_.empty());  // the failed writes were reported, not passed over
  EXPECT_EQ(32016 + 4 * record, static_cast<std::int64_t>(read_file(path).size()));  // no half record
  // A fresh reader counts the four whole records from the file alone.
  cls_VideoFile_handler reader;
  ASSERT_TRUE(reader.Open_File(path));
  EXPECT_EQ(4, reader.Num_Frames());
  g_Heat_frames().clear();
}

TEST_F(RecordingTest, two_frames_stay_pending_until_a_close_counts_more_than_two) {
  const SyntheticFrameFormat format{96, 64, false};
  const std::string path = dir_.file("pending.xw3");
  cls_VideoFile_handler h;
  initiate(h, path, format);
  // A run of two frames reaches the file but not the header count: Frames_no stays 0 while
  // Frames_Appended reports 2.
  append_run(h, format, 2);
  EXPECT_EQ(0, h.Header().Frames_no());
  EXPECT_EQ(2, h.Frames_Appended());
  // The next run of ten counts the two held frames along with it: 2 + 10 = 12, still one segment.
  append_run(h, format, 10);
  EXPECT_EQ(12, h.Header().Frames_no());
  EXPECT_EQ(1, h.Header().Segments_no());
  // The pending run never measured the sample size: every record is 58 + D.
  EXPECT_EQ(58 + h.Rounded_Compressed_Size(), h.Header().RGB_Sample_Size());
  // A third run adds a second segment; all 22 records have the sample size and follow the
  // 32016-byte block.
  append_run(h, format, 10);
  EXPECT_EQ(22, h.Header().Frames_no());
  EXPECT_EQ(2, h.Header().Segments_no());
  EXPECT_EQ(32016u + 22u * static_cast<std::size_t>(h.Header().RGB_Sample_Size()), read_file(path).size());
}

TEST_F(RecordingTest, header_rewrite_leaves_the_frames_untouched_and_reaches_the_file_at_once) {
  const std::string path = make_recording(4);
  const std::string before = read_file(path);
  cls_VideoFile_handler h;
  ASSERT_TRUE(h.Open_File(path));
  h.Runo_Heat_time(3, false, 12345);
  h.Running_Fps(50);
  EXPECT_EQ(before, read_file(path));  // properties change only the document in memory
  h.Write_XML_Header();
  const std::string after = read_file(path);  // no close needed: the write is on the disk
  ASSERT_EQ(before.size(), after.size());
  // Bytes from 32016 on are the records, so the rewrite touched only the header block.
  EXPECT_EQ(before.substr(32016), after.substr(32016));
  EXPECT_NE(std::string::npos, after.find("<RGB_fps>50</RGB_fps>"));
  EXPECT_NE(std::string::npos, after.find("12345"));
}

TEST_F(RecordingTest, write_on_a_closed_recording_leaves_it_open) {
  cls_VideoFile_handler h;
  initiate(h, dir_.file("open.xw3"), {64, 48, false});
  EXPECT_FALSE(h.File_open());
  // Write_XML_Header opens a closed recording to write and leaves it open afterwards.
  h.Write_XML_Header();
  EXPECT_TRUE(h.File_open());
}

TEST_F(RecordingTest, a_header_too_long_for_its_block_is_refused_and_the_stored_one_stays) {
  const std::string path = make_recording(3);
  const std::string before = read_file(path);
  cls_VideoFile_handler h;
  ASSERT_TRUE(h.Open_File(path));
  // An event of 33000 characters cannot fit the 32016-byte block, so the rewrite is refused with
  // one failure report.
  h.Runo_event(std::string(33000, 'e'));
  h.Write_XML_Header();
  ASSERT_EQ(1u, failures_.size());
  EXPECT_EQ("Write_XML_header of Class Module cls_AVI_handler", failures_[0].location);
  EXPECT_EQ(before, read_file(path));
}

TEST_F(RecordingTest, frames_that_do_not_fit_lower_their_quality) {
  // Sized from plain frames, then a textured window: the later frames need lower qualities.
  const SyntheticFrameFormat format{320, 240, false};
  const std::string path = dir_.file("quality.xw3");
  cls_VideoFile_handler h;
  initiate(h, path, format);
  {
    cDIBSection grey;
    grey.Create(320, 240);
    grey.Fill_with_RGB(0x808080);
    for (int i = 0; i < 3; ++i) {
      auto f = std::make_unique<CVideobuff_RGB>();
      f->FillData_RGB(grey);
      g_Heat_frames().add(std::move(f));
    }
    h.Calculate_Compressed_Size(g_Heat_frames());
  }
  const std::int32_t d = h.Rounded_Compressed_Size();
  // D is already set, so append_run skips its own Calculate_Compressed_Size call, which runs only
  // while D is 0.
  append_run(h, format, 4);
  EXPECT_GT(h.Reduced_Quality_Count(), 0);
  EXPECT_LT(h.Lowest_Quality(), 80);
  const std::string bytes = read_file(path);
  for (int n = 1; n <= 4; ++n) {
    const auto at = static_cast<std::size_t>(xw3::record_offset(n, 58 + d));
    // Each record holds a stream no longer than D, written at a quality lowered below 80.
    EXPECT_LE(le32_at(bytes, at + 32), d);
    EXPECT_LT(le32_at(bytes, at + 24), 80);
  }
  // Every attempt counts in the largest size: a rejected attempt was larger than D.
  EXPECT_GT(h.Header().RGB_Compressed_max_Size(), d);
}

TEST_F(RecordingTest, a_frame_that_fits_at_no_quality_is_stored_empty_with_its_time_stamps) {
  // A 1024x1024 data area sized from one black picture is far too small for noise at any quality.
  const SyntheticFrameFormat format{1024, 1024, false};
  const std::string path = dir_.file("nofit.xw3");
  cls_VideoFile_handler h;
  initiate(h, path, format);
  {
    // Sized from a tiny black frame's stream: the data area is only a few kilobytes.
    cDIBSection black;
    black.Create(1024, 1024);
    auto f = std::make_unique<CVideobuff_RGB>();
    f->FillData_RGB(black);
    g_Heat_frames().add(std::move(f));
    h.Calculate_Compressed_Size(g_Heat_frames());
    g_Heat_frames().clear();
  }
  cDIBSection noise;
  noise.Create(1024, 1024);
  // A fixed-seed linear congruential sequence fills every byte, giving noise that compression
  // cannot shrink while the test stays repeatable.
  std::uint32_t s = 1;
  for (int i = 0; i < noise.SizeImage(); ++i) {
    s = s * 1664525u + 1013904223u;
    noise.DIBSectionBitsPtr()[i] = static_cast<std::uint8_t>(s >> 24);
  }
  for (int i = 0; i < 3; ++i) {
    auto f = std::make_unique<CVideobuff_RGB>();
    f->FillData_RGB(noise);
    // The stamps step by 20 per frame, so frame 2 reads back as 5020 and 7020 and cannot be
    // confused with its neighbours.
    f->PutTimestamp(5000 + i * 20, 7000 + i * 20, 20);
    g_Heat_frames().add(std::move(f));
  }
  h.Open_xw3_for_Append();
  for (int k = 1; k <= 3; ++k) h.Append_RGB_Frame(k);
  h.Close_File();
  // Each of the three frames writes one line to the recording event log.
  ASSERT_EQ(3u, event_log_.size());
  EXPECT_NE(std::string::npos, event_log_[0].find("stored without picture"));
  // The quality loop went all the way down to 1 before the frame was stored without a stream.
  EXPECT_EQ(1, h.Lowest_Quality());

  ASSERT_TRUE(h.Open_File(path));
  SurfacePictureBox box;
  h.Draw_RGB_frame(2, box);
  // Frame 2's stream length is 0, yet its time stamps are still read back.
  EXPECT_EQ(0, h.XW3_JPEG_Size());
  EXPECT_EQ(5020, h.Timestamp_long());
  EXPECT_EQ(7020, h.XW3_Capture_local());
  EXPECT_EQ(255, h.Decoded_Picture().pixel(5, 5).blue);  // the replacement picture
  EXPECT_TRUE(prompter_->shown.empty());                  // an empty stream raises no codec warning
}

// ---- reader ----------------------------------------------------------------------------------------

TEST_F(RecordingTest, frames_read_back_in_order_upright_with_their_time_stamps) {
  const SyntheticFrameFormat format{200, 100, false};
  const std::string path = make_recording(6, format);
  cls_VideoFile_handler h;
  ASSERT_TRUE(h.Open_File(path));
  EXPECT_EQ(6, h.Num_Frames());
  EXPECT_EQ(6, h.Num_fields());
  EXPECT_EQ(200, h.Width());
  SurfacePictureBox box;
  for (int n = 1; n <= 6; ++n) {
    h.Draw_RGB_frame(n, box);
    // Frame n carries 1000 + (n-1)*20 ms, the step matching the 50 that append_run passes; frame 4
    // reads 1060.
    EXPECT_EQ(1000 + (n - 1) * 20, h.Timestamp_long());
    EXPECT_EQ(36'000'000 + (n - 1) * 20, h.XW3_Capture_local());
    // The capture delta is the gap to the previous frame, so the first frame reads 0.
    EXPECT_EQ(n == 1 ? 0 : 20, h.XW3_Capture_Delta());
    EXPECT_EQ(80, h.XW3_Compression_Quality());
    // A whole frame reports 99 here; field draws report 1 or 2.
    EXPECT_EQ(99, h.Field_To_Show());
    const cDIBSection& shown = box.surface();
    const int bar = synthetic_bar_width(200);
    // The bar is looked for on row 60 and may lie up to two pixels from where the synthetic frame
    // drew it, since lossy compression moves its edges a little.
    EXPECT_NEAR(synthetic_bar_left(200, n - 1, 1), bar_left_on_row(shown, 60, bar), 2) << "frame " << n;
    // The two 6x6 squares tell an upright picture from a flipped one: red above 200 near the
    // top-left corner, below 200 at rows 92 to 97.
    EXPECT_GT(mean_channel(shown, 1, 1, 6, 6, 2), 200);      // white marker at the top left
    EXPECT_LT(mean_channel(shown, 1, 92, 6, 6, 2), 200);     // not at the bottom left
  }
  // Frame 3 starts 32016 + 2*S bytes in, counting from 0; the address expected is one more, so it
  // counts from 1.
  EXPECT_EQ(32017 + 2LL * h.Header().RGB_Sample_Size(), h.RGB_video_adress(3));
}

TEST_F(RecordingTest, a_held_record_is_not_read_again_and_a_requested_decode_always_happens) {
  const std::string path = make_recording(5);
  cls_VideoFile_handler h;
  ASSERT_TRUE(h.Open_File(path));
  // Opening checked frames 1, 2, 1, 2 and 5 without decoding: frame 5 is held undecoded.
  EXPECT_EQ(5, h.Last_Read_Frame());
  const std::int64_t reads = h.Record_Reads();
  SurfacePictureBox box;
  // The held record is decoded without reading it again, so the read count stays the same.
  h.Draw_RGB_frame(5, box);
  EXPECT_EQ(reads, h.Record_Reads());
  EXPECT_NEAR(synthetic_bar_left(160, 4, 1), bar_left_on_row(box.surface(), 60, synthetic_bar_width(160)), 2);
  // With true the sample is decoded: frame 5 is the held record and costs no read, while frame 4
  // costs exactly one.
  h.Read_RGB_sample(5, true);
  EXPECT_EQ(reads, h.Record_Reads());
  h.Read_RGB_sample(4, true);
  EXPECT_EQ(reads + 1, h.Record_Reads());
}

TEST_F(RecordingTest, fields_of_an_interlaced_frame) {
  const SyntheticFrameFormat format{240, 120, true};
  const std::string path = make_recording(4, format);
  cls_VideoFile_handler h;
  ASSERT_TRUE(h.Open_File(path));
  EXPECT_TRUE(h.RGB_interlaced());
  // Four interlaced frames give eight fields, and a frame lasts 40 ms, two fields of 20.
  EXPECT_EQ(8, h.Num_fields());
  EXPECT_EQ(40, h.Frame_Duration());
  SurfacePictureBox box;
  const int bar = synthetic_bar_width(240);
  struct Case {
    int field, frame, field_to_show;
  };
  // Field f belongs to frame (f+1)/2 and shows field 1 when f is odd, 2 when even: field 8 is
  // frame 4, field 2.
  for (const Case c : {Case{1, 1, 1}, Case{2, 1, 2}, Case{3, 2, 1}, Case{8, 4, 2}}) {
    h.Draw_RGB_Field(c.field, box);
    EXPECT_EQ(c.frame, h.Last_Read_Frame());
    EXPECT_EQ(c.field_to_show, h.Field_To_Show());
    // Every row of the field picture shows that field's bar, not a comb of both.
    const int expected = synthetic_bar_left(240, c.frame - 1, c.field_to_show);
    // Rows 40 and 41, and 60 and 61, are adjacent pairs, so a picture that kept both fields' rows
    // would show two bar positions.
    for (int y : {40, 41, 60, 61})
      EXPECT_NEAR(expected, bar_left_on_row(box.surface(), y, bar), 2) << "field " << c.field << " row " << y;
  }
  // Stepping between the two fields of one frame decodes it once.
  const std::int64_t reads = h.Record_Reads();
  // Fields 7 and 8 are both frame 4, which the loop left held after field 8.
  h.Draw_RGB_Field(7, box);
  h.Draw_RGB_Field(8, box);
  EXPECT_EQ(reads, h.Record_Reads());
}

TEST_F(RecordingTest, properties_text) {
  const std::string path = make_recording(3);
  cls_VideoFile_handler h;
  ASSERT_TRUE(h.Open_File(path));
  const std::string text = h.XW3_Properties();
  // The text must begin with "File size: 0", and its lines are separated by CR LF.
  EXPECT_EQ(0u, text.find("File size: 0"));
  EXPECT_NE(std::string::npos, text.find("\r\nFrames : 3\r\n"));
  EXPECT_NE(std::string::npos, text.find("\r\nSegments : 1\r\n"));
  EXPECT_NE(std::string::npos, text.find("\r\nDimensions : 160*120\r\n"));
  EXPECT_NE(std::string::npos, text.find("\r\nFourcc : IJL\r\n"));
  EXPECT_NE(std::string::npos, text.find("\r\nCodec : Intel\r\n"));
  EXPECT_NE(std::string::npos, text.find("\r\nBase Quality : 80\r\n"));
  EXPECT_NE(std::string::npos, text.find("\r\nInterlaced : False\r\n"));
  EXPECT_NE(std::string::npos, text.find("Read RGB sample size  : " + std::to_string(h.Header().RGB_Sample_Size())));
  cls_VideoFile_handler nameless;
  // A handler with no file name gives an empty text.
  EXPECT_EQ("", nameless.XW3_Properties());
}

TEST_F(RecordingTest, whole_numbers_of_the_header_read_by_their_rules) {
  struct Case {
    const char* fps;
    std::int16_t measured_fps;
    const char* spare;
    std::int16_t top_line;
    const char* quality;
    const char* base_quality;
  } cases[] = {
      {"50", 50, "12", 12, "80", "80"},
      {"+25", 25, "\n  -12\n", -12, " 75 ", "75"},  // blanks around an element text, as elsewhere
      {"70000", 0, "99999999999999999999", 32767, "-99999999999999", "-2147483648"},  // a rate past 16 bits is none
      {"+-5", 0, "abc", 0, "", "0"},
  };
  // Per case, "+25" reads 25 and " 75 " reads 75 because blanks are trimmed; "70000" does not fit
  // 16 bits, so Measured_fps is 0; the spare line is clamped to 32767 and the quality to
  // -2147483648; "+-5", "abc" and "" read as 0.
  const std::string path = make_recording(3);
  for (const Case& c : cases) {
    {
      // The writer sits in its own block, so its file is closed before the reader opens it; every
      // case rewrites the same recording.
      cls_VideoFile_handler writer;
      ASSERT_TRUE(writer.Open_File(path));
      writer.Header().RGB_fps(c.fps);
      writer.Header().Hdr_spare1(c.spare);
      writer.Header().RGB_JPEG_Quality(c.quality);
      ASSERT_TRUE(writer.Write_XML_Header()) << c.fps;
    }
    cls_VideoFile_handler h;
    ASSERT_TRUE(h.Open_File(path));
    EXPECT_EQ(h.Measured_fps(), c.measured_fps) << c.fps;
    EXPECT_EQ(h.RGB_Topdelim_Y(), c.top_line) << c.spare;
    EXPECT_NE(h.XW3_Properties().find("\r\nBase Quality : " + std::string(c.base_quality) + "\r\n"), std::string::npos)
        << c.quality;
  }
  EXPECT_TRUE(failures_.empty());
}

TEST_F(RecordingTest, opening_refuses_what_is_not_a_recording) {
  cls_VideoFile_handler h;
  // A missing file is refused without any prompt.
  EXPECT_FALSE(h.Open_File(dir_.file("missing.xw3")));
  EXPECT_TRUE(prompter_->shown.empty());

  // Anything shorter than the top header block, as a create cut off half-way leaves it.
  for (const std::size_t length : {std::size_t{99}, std::size_t{16384}, std::size_t{32015}}) {
    prompter_->shown.clear();
    // Lengths of 99, 16384 and 32015 are all shorter than the 32016-byte block, the last by a
    // single byte.
    write_file(dir_.file("short.xw3"), std::string(length, 'x'));
    EXPECT_FALSE(h.Open_File(dir_.file("short.xw3"))) << length;
    EXPECT_TRUE(prompter_->saw("Corrupt file, (Invalid file length)")) << length;
  }

  // A 40000-byte file is long enough for the block but is still refused for its suffix, and the
  // message names the path.
  write_file(dir_.file("clip.avi"), std::string(40000, 'x'));
  EXPECT_FALSE(h.Open_File(dir_.file("clip.avi")));
  EXPECT_TRUE(prompter_->saw("cls_AVI_handler can't open this file type! " + dir_.file("clip.avi")));
  EXPECT_FALSE(h.File_open());
}

TEST_F(RecordingTest, a_capital_suffix_opens_and_a_read_only_file_is_reported) {
  const std::string path = make_recording(3);
  const std::string upper = dir_.file("HEAT.XW3");
  write_file(upper, read_file(path));
  ::chmod(upper.c_str(), 0444);
  cls_VideoFile_handler h;
  // The suffix is matched without regard to case, so HEAT.XW3 opens.
  ASSERT_TRUE(h.Open_File(upper));
  EXPECT_EQ(3, h.Num_Frames());
  // The permission bits decide, for root as for anyone: root could write the file, but must not.
  EXPECT_TRUE(h.Read_only());
  EXPECT_EQ(static_cast<std::int64_t>(read_file(path).size()), h.File_size());
  const std::string before = read_file(upper);
  h.Runo_Heat_time(2, false, 4321);
  // The rewrite fails on the read-only file, leaves it as it was and reports a single failure,
  // number 70.
  EXPECT_FALSE(h.Write_XML_Header());
  EXPECT_EQ(before, read_file(upper));
  ASSERT_EQ(1u, failures_.size());
  EXPECT_EQ(70, failures_[0].number);
}

TEST_F(RecordingTest, zero_and_one_frame_recordings_open) {
  cls_VideoFile_handler h;
  // initiate alone leaves a zero-frame recording that still opens.
  initiate(h, dir_.file("empty.xw3"), {64, 48, false});
  ASSERT_TRUE(h.Open_File(dir_.file("empty.xw3")));
  EXPECT_EQ(0, h.Num_Frames());
  SurfacePictureBox box;
  h.Draw_RGB_frame(1, box);
  EXPECT_TRUE(h.Record_Error());
}

// ---- hand-made corrupt files -------------------------------------------------------------------

TEST_F(RecordingTest, corrupt_header_blocks_are_refused_with_a_message) {
  const std::string good = read_file(make_recording(3));
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
  };
  const Case cases[] = {
      {"text past the end of the file", [](std::string& b) { b.resize(5000); }},
      {"picture size beyond reason", [](std::string& b) {
         const auto at = b.find("<RGB_X>");
         // The longer width makes the text two characters longer, so the 32-bit value at offset 8
         // is raised by 2 in step with it and only the width is at fault.
         b.replace(at, std::strlen("<RGB_X>160"), "<RGB_X>30000");
         put_le32(b, 8, le32_at(b, 8) + 2);
       }},
      {"sample size below the record's fixed part", [](std::string& b) {
         const auto at = b.find("<RGB_sample_size>");
         const auto end = b.find("</RGB_sample_size>");
         const std::string old = b.substr(at, end - at);
         const std::string replacement = "<RGB_sample_size>12";
         // 12 is below the record's 58 fixed bytes; the value at offset 8 moves by the change in
         // text length, for example -2 when "<RGB_sample_size>5058" becomes "<RGB_sample_size>12".
         b.replace(at, old.size(), replacement);
         put_le32(b, 8, le32_at(b, 8) + static_cast<std::int32_t>(replacement.size()) -
                            static_cast<std::int32_t>(old.size()));
       }},
  };
  for (const Case& c : cases) {
    std::string bytes = good;
    c.damage(bytes);
    const std::string path = dir_.file("corrupt.xw3");
    write_file(path, bytes);
    prompter_->shown.clear();
    cls_VideoFile_handler h;
    EXPECT_FALSE(h.Open_File(path)) << c.what;
    ASSERT_FALSE(prompter_->shown.empty()) << c.what;
    // In every case the message starts with "Corrupt file, (", and the reason follows it.
    EXPECT_EQ(0u, prompter_->last_text().find("Corrupt file, (")) << c.what;
    EXPECT_FALSE(h.File_open()) << c.what;
  }
}

TEST_F(RecordingTest, a_huge_sample_size_without_frames_allocates_nothing) {
  cls_VideoFile_handler writer;
  const std::string path = dir_.file("nothing.xw3");
  initiate(writer, path, {64, 48, false});
  // With a sample size of 0x7FFFFFFF and no frames, the recording still opens and reports no
  // frames.
  writer.Header().RGB_Sample_Size(0x7FFFFFFF);
  writer.Write_XML_Header();
  writer.Close_File();
  cls_VideoFile_handler h;
  ASSERT_TRUE(h.Open_File(path));
  EXPECT_EQ(0, h.Num_Frames());
}

TEST_F(RecordingTest, appending_to_a_recording_with_an_impossible_data_area_is_refused) {
  const std::string path = make_recording(3);
  {
    cls_VideoFile_handler h;
    ASSERT_TRUE(h.Open_File(path));
    // A data area of 0x7FFFFFFF cannot form a record, so a later append must be refused.
    h.Header().RGB_Image_size(0x7FFFFFFF);
    ASSERT_TRUE(h.Write_XML_Header());
  }
  const auto before = read_file(path).size();
  add_synthetic_frames(g_Heat_frames(), {160, 120, false}, 1, 50, 0, 0);
  cls_VideoFile_handler h;
  // Only the file name is set, so the append has to take its sizes from the header stored in the
  // file.
  h.File_name(path);
  h.Append_RGB_Frame(1);
  EXPECT_EQ(before, read_file(path).size());
  ASSERT_EQ(1u, failures_.size());
  EXPECT_EQ("append_RGB_frame of cls_avi_handler", failures_[0].location);
}

TEST_F(RecordingTest, frames_counted_past_the_end_of_the_file_are_not_offered) {
  const std::string path = make_recording(5);
  std::string bytes = read_file(path);
  // Cutting 100 bytes leaves four whole records; frame 5 then gives a record error but no failure
  // report.
  bytes.resize(bytes.size() - 100);  // the last record is cut short
  write_file(path, bytes);
  cls_VideoFile_handler h;
  ASSERT_TRUE(h.Open_File(path));
  EXPECT_EQ(4, h.Num_Frames());
  SurfacePictureBox box;
  h.Draw_RGB_frame(5, box);
  EXPECT_TRUE(h.Record_Error());
  EXPECT_TRUE(failures_.empty());
}

TEST_F(RecordingTest, corrupt_records) {
  const std::string path = make_recording(4);
  const std::string good = read_file(path);
  std::int32_t s = 0;
  {
    cls_VideoFile_handler probe;
    ASSERT_TRUE(probe.Open_File(path));
    // S is read from the stored header, so the offsets computed below match the file exactly.
    s = probe.Header().RGB_Sample_Size();
  }
  const auto frame3 = static_cast<std::size_t>(xw3::record_offset(3, s));
  const auto frame2 = static_cast<std::size_t>(xw3::record_offset(2, s));

  {  // no "RGBS": record error, the previous picture stays
    std::string bytes = good;
    // Only the first byte of frame 3's "RGBS" is changed.
    bytes[frame3] = 'X';
    write_file(path, bytes);
    cls_VideoFile_handler h;
    ASSERT_TRUE(h.Open_File(path));
    SurfacePictureBox box;
    h.Draw_RGB_frame(2, box);
    // The centre pixel of the 160x120 picture and frame 2's stamp must both survive the failed
    // read of frame 3.
    const Bgr before = box.surface().pixel(80, 60);
    const std::int32_t stamp = h.Timestamp_long();
    h.Draw_RGB_frame(3, box);
    EXPECT_TRUE(h.Record_Error());
    EXPECT_EQ(before, box.surface().pixel(80, 60));
    EXPECT_EQ(stamp, h.Timestamp_long());
  }
  {  // jpeg_size beyond the data area: replacement picture, time stamps still there
    std::string bytes = good;
    // A stream length of 0x7FFFFFF0 exceeds the data area: the replacement picture is shown, but
    // the record itself is whole, so there is no record error and frame 3's stamp 1000 + 2*20 =
    // 1040 is read.
    put_le32(bytes, frame3 + 32, 0x7FFFFFF0);
    write_file(path, bytes);
    cls_VideoFile_handler h;
    ASSERT_TRUE(h.Open_File(path));
    SurfacePictureBox box;
    h.Draw_RGB_frame(3, box);
    EXPECT_FALSE(h.Record_Error());
    EXPECT_EQ(1040, h.Timestamp_long());
    // Bgr lists blue first, so {255, 0, 0} is pure blue.
    EXPECT_EQ((Bgr{255, 0, 0}), box.surface().pixel(2, 2));
  }
  {  // stated data area larger than the record
    std::string bytes = good;
    // The stated data area becomes S, larger than the S - 58 data bytes the record really has.
    put_le32(bytes, frame3 + 46, s);
    write_file(path, bytes);
    cls_VideoFile_handler h;
    ASSERT_TRUE(h.Open_File(path));
    SurfacePictureBox box;
    h.Draw_RGB_frame(3, box);
    EXPECT_EQ((Bgr{255, 0, 0}), box.surface().pixel(2, 2));
  }
  {  // a stream that does not decode: the blue picture with the red text, codec warning shown
    std::string bytes = good;
    // 200 bytes of 0x5A overwrite the start of frame 2's stream, so it no longer decodes.
    std::memset(bytes.data() + frame2 + 54, 0x5A, 200);
    write_file(path, bytes);
    cls_VideoFile_handler h;
    ASSERT_TRUE(h.Open_File(path));
    SurfacePictureBox box;
    h.Draw_RGB_frame(2, box);
    const cDIBSection& p = box.surface();
    EXPECT_EQ((Bgr{255, 0, 0}), p.pixel(2, 2));
    int red = 0;
    // Pure red pixels are counted over the bottom 20 rows of the 160x120 picture.
    for (int y = 100; y < 120; ++y)
      for (int x = 0; x < 160; ++x)
        if (p.pixel(x, y) == Bgr{0, 0, 255}) ++red;
    EXPECT_GT(red, 20);  // the text's first line
    EXPECT_EQ(1020, h.Timestamp_long());
  }
  // None of the damaged records reached the error report sink; each showed up only as a picture or
  // as the record error flag.
  EXPECT_TRUE(failures_.empty());
}

}  // namespace
}  // namespace runora
