// The finish strip: its columns are the pixels along the goal line of the pictures the review shows.
#include "strip/finish_strip.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "capture/heat_frames.h"
#include "infra/error_handler.h"
#include "infra/failure.h"
#include "platform/scripted_prompter.h"
#include "recording/recording_picture_box.h"
#include "recording/synthetic_frames.h"
#include "recording/video_file_handler.h"
#include "recording/xw3_layout.h"
#include "strip/line_samples.h"
#include "strip/strip_picture.h"
#include "support/temp_dir.h"
#include "timing/frame_elapsed.h"

namespace runora {
namespace {

using test::TempDir;

TEST(LineSamples, points_one_row_apart_from_the_upper_end) {
  // Points run one pixel apart along the longer side, ends included: rows 20 to 24 give 5 points.
  const std::vector<SamplePoint> upright = line_sample_points({{10, 20}, {10, 24}});
  ASSERT_EQ(upright.size(), 5u);
  EXPECT_EQ(upright.front().y, 20.0);
  EXPECT_EQ(upright.back().y, 24.0);
  // A slanted line given lower end first still runs from the top; steps along its longer side.
  const std::vector<SamplePoint> slanted = line_sample_points({{14, 30}, {10, 20}});
  // The side lengths are 4 and 10, so there are 11 points. Point 5 is halfway along: x = 10 + 4 *
  // 5 / 10 = 12.
  ASSERT_EQ(slanted.size(), 11u);
  EXPECT_EQ(slanted.front().x, 10.0);
  EXPECT_EQ(slanted.front().y, 20.0);
  EXPECT_DOUBLE_EQ(slanted[5].x, 12.0);
  EXPECT_EQ(slanted.back().y, 30.0);
  // A zero-length line still gives one point.
  EXPECT_EQ(line_sample_points({{5, 5}, {5, 5}}).size(), 1u);
}

// A 3 by 2 picture. Columns 0 and 1 hold the values to blend, and column 2 is the edge pixel for
// clamping.
TEST(LineSamples, weighted_between_the_four_pixels_around_a_point) {
  cDIBSection picture;
  ASSERT_TRUE(picture.Create(3, 2));
  picture.set_pixel(0, 0, {0, 0, 0});
  picture.set_pixel(1, 0, {100, 200, 40});
  picture.set_pixel(0, 1, {20, 0, 0});
  picture.set_pixel(1, 1, {120, 0, 0});
  picture.set_pixel(2, 0, {7, 7, 7});
  EXPECT_EQ(sample_bilinear(picture, 1, 0), (Bgr{100, 200, 40}));          // on a pixel: that pixel
  // Halfway between black and (100, 200, 40) gives half of each channel.
  EXPECT_EQ(sample_bilinear(picture, 0.5, 0), (Bgr{50, 100, 20}));         // between two
  // The average of the four pixels: (0 + 100 + 20 + 120) / 4 = 60 blue, 200 / 4 = 50 green, 40 / 4
  // = 10 red.
  EXPECT_EQ(sample_bilinear(picture, 0.5, 0.5), (Bgr{60, 50, 10}));        // between four
  // Coordinates outside the picture clamp: x 9 goes to column 2 and y -3 goes to row 0.
  EXPECT_EQ(sample_bilinear(picture, 9, -3), (Bgr{7, 7, 7}));              // beyond: the edge pixel
  // The fourth argument is the band's first column, so x 11 reads column 1.
  EXPECT_EQ(sample_bilinear(picture, 11, 0, 10), (Bgr{100, 200, 40}));     // a band starting at column 10
  EXPECT_EQ(sample_bilinear(cDIBSection{}, 0, 0), (Bgr{}));
}

class StripTest : public ::testing::Test {
 protected:
  // Installs a scripted prompter and collects error reports into failures_ for each test. TearDown
  // restores the previous sink and clears the global heat frames, so no frames carry over to the
  // next test.
  void SetUp() override {
    install_prompter(std::make_shared<ScriptedPrompter>());
    previous_sink_ = install_error_report_sink([this](const FailureRecord& r) { failures_.push_back(r); });
  }
  void TearDown() override {
    g_Heat_frames().clear();
    install_error_report_sink(previous_sink_);
    install_prompter(nullptr);
  }

  // Writes an xw3 file in two passes. First the header, with the crop size, interlacing, start PC
  // mill 900 and goal compensation "30", is written and the file closed. Then synthetic frames are
  // made in the global buffer, their compressed size is worked out, and frames 1 to frames are
  // appended.
  std::string make_recording(const SyntheticFrameFormat& format, int frames) {
    const std::string path = dir_.file("heat.xw3");
    cls_VideoFile_handler h;
    h.File_name(path);
    h.Cropped_X(format.width);
    h.Cropped_Y(format.height);
    h.RGB_interlaced(format.interlaced);
    h.Initiate_XW3_File(path);
    h.Runo_start_PC_mill(900);
    h.Runo_Goal_compensation("30");
    h.Write_XML_Header();
    h.Close_File();
    g_Heat_frames().clear();
    add_synthetic_frames(g_Heat_frames(), format, frames, format.interlaced ? 25 : 50, 1000, 36'000'000);
    h.Calculate_Compressed_Size(g_Heat_frames());
    h.Close_File();
    h.Open_xw3_for_Append();
    for (int k = 1; k <= frames; ++k) h.Append_RGB_Frame(k);
    h.Close_File();
    return path;
  }

  // Every column against the picture the review draws at that slider position.
  void expect_columns_match_review(const std::string& path, bool by_fields, const GoalLine& line) {
    cls_VideoFile_handler review;
    ASSERT_TRUE(review.Open_File(path));
    const StripSource source = strip_source_of(review, by_fields, line);
    std::int32_t calls = 0;
    // The progress callback must be called once per frame, with done counting 1 to total;
    // returning true lets the build go on.
    const FinishStrip strip = build_finish_strip(source, [&](std::int32_t done, std::int32_t total) {
      ++calls;
      EXPECT_EQ(total, review.Num_Frames());
      EXPECT_EQ(done, calls);
      return true;
    });
    EXPECT_EQ(calls, review.Num_Frames());
    const std::int32_t columns = by_fields ? review.Num_fields() : review.Num_Frames();
    ASSERT_EQ(strip.picture.Width(), columns);
    const std::vector<SamplePoint> points = line_sample_points(line);
    ASSERT_EQ(strip.picture.Height(), static_cast<std::int32_t>(points.size()));
    SurfacePictureBox shown;
    for (std::int32_t c = 0; c < columns; ++c) {
      // Positions are 1-based, one per column. In field mode an even position is the second field
      // of its frame.
      const std::int32_t position = c + 1;
      EXPECT_EQ(strip.position[static_cast<std::size_t>(c)], position);
      if (by_fields) review.Draw_RGB_Field(position, shown);
      else review.Draw_RGB_frame(position, shown);
      const bool second_field = by_fields && position % 2 == 0;
      EXPECT_EQ(strip.time_ms[static_cast<std::size_t>(c)],
                frame_elapsed_mill(review.Timestamp_long(), 900, second_field, 30));
      for (std::size_t k = 0; k < points.size(); ++k) {
        // Each strip pixel must equal the bilinear sample of the drawn picture at that point on
        // the line.
        const Bgr want = sample_bilinear(shown.surface(), points[k].x, points[k].y);
        const Bgr got = strip.picture.pixel(c, static_cast<std::int32_t>(k));
        ASSERT_EQ(got, want) << "column " << c << " sample " << k;
      }
    }
    EXPECT_EQ(strip.unreadable, 0);
    EXPECT_EQ(strip.missing, 0);
  }

  TempDir dir_;
  std::vector<FailureRecord> failures_;
  ErrorReportSink previous_sink_;
};

TEST_F(StripTest, columns_are_the_pixels_along_the_line_of_every_frame) {
  const std::string path = make_recording({200, 96, false}, 6);
  // Two lines on the same file: a slanted one that takes a band of columns, and an upright one
  // over all 96 rows.
  expect_columns_match_review(path, false, {{40, 4}, {140, 90}});   // slanted: a band cut out of the picture
  expect_columns_match_review(path, false, {{100, 0}, {100, 95}});  // upright, the picture's full height
  EXPECT_TRUE(failures_.empty());
}

TEST_F(StripTest, columns_of_fields_as_the_review_steps_by_fields) {
  const std::string path = make_recording({160, 80, true}, 4);
  expect_columns_match_review(path, true, {{60, 3}, {90, 77}});
  EXPECT_TRUE(failures_.empty());
}

TEST_F(StripTest, refuses_what_cannot_be_a_strip_and_stops_when_told) {
  const std::string path = make_recording({96, 64, false}, 3);
  cls_VideoFile_handler review;
  ASSERT_TRUE(review.Open_File(path));
  StripSource source = strip_source_of(review, false, {{48, 0}, {48, 63}});
  // A callback that returns false stops the build, and the build then throws Failure.
  EXPECT_THROW(build_finish_strip(source, [](std::int32_t, std::int32_t) { return false; }), Failure);
  StripSource empty = source;
  // Zero frames and one frame more than kMaxColumns are both refused.
  empty.frames = 0;
  EXPECT_THROW(build_finish_strip(empty), Failure);
  StripSource too_long = source;
  too_long.frames = FinishStrip::kMaxColumns + 1;
  EXPECT_THROW(build_finish_strip(too_long), Failure);
  // A damaged stream gives a grey column, not a failure.
  {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    // Overwrites 400 bytes inside frame 2's record, 200 bytes past its data offset.
    f.seekp(xw3::record_offset(2, source.sample_size) + static_cast<std::int64_t>(xw3::kDataOffset) + 200);
    const std::string junk(400, '\x55');
    f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
  }
  // The damaged stream still gives all 3 columns, with at most one counted as unreadable.
  const FinishStrip strip = build_finish_strip(source);
  EXPECT_EQ(strip.picture.Width(), 3);
  EXPECT_LE(strip.unreadable, 1);
}

TEST(StripPicture, time_scale_in_seconds_and_hundredths) {
  FinishStrip strip;
  ASSERT_TRUE(strip.picture.Create(50, 20));
  for (int i = 0; i < 50; ++i) {
    strip.position.push_back(i + 1);
    strip.time_ms.push_back(29'700 + 20 * i);  // 29,70 to 30,68
  }
  // 6 pixels for 20 ms: labels every 0,50 s would be 150 px apart, 0,20 s 60 px: 0,50 it is at 90 px.
  const std::vector<StripTick> ticks = strip_time_ticks(strip.time_ms, 6);
  std::vector<std::string> labels;
  for (const StripTick& t : ticks)
    if (t.labelled) labels.push_back(t.label);
  EXPECT_EQ(labels, (std::vector<std::string>{"30,00", "30,50"}));
  for (const StripTick& t : ticks) {
    // Column i's centre is at 6 i + 3 and shows 29,70 + 0,02 i.
    EXPECT_NEAR(t.x, 3.0 + (t.time_ms - 29'700) / 20.0 * 6.0, 1e-9);
    EXPECT_EQ(t.time_ms % 100, 0) << "minor ticks a fifth of a step apart";
  }
  const cDIBSection picture = strip_picture(strip, 6);
  // 50 columns at 6 pixels each make 300 pixels. The height is the strip's 20 rows plus the scale
  // band.
  EXPECT_EQ(picture.Width(), 300);
  EXPECT_EQ(picture.Height(), 20 + kStripScaleHeight);
  // x 17 lies in column 17 / 6 = 2. x 300 is past the last column and x -1 is before the first, so
  // both give -1.
  EXPECT_EQ(strip_column_at(strip, 6, 17), 2);
  EXPECT_EQ(strip_column_at(strip, 6, 300), -1);
  EXPECT_EQ(strip_column_at(strip, 6, -1), -1);
  // Scales of 0 and 65 are refused.
  EXPECT_THROW(strip_picture(strip, 0), Failure);
  EXPECT_THROW(strip_picture(strip, 65), Failure);
}

}  // namespace
}  // namespace runora
