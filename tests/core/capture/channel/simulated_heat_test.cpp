// Simulated heats recorded through the channel, the frame store and the writer: every stored frame
// shows the scene of its time stamp less the video-pipe delay, so the first frame that shows a nose
// at or past the line is the first whose stamp, less the delay, reaches the dog's true time; and
// runora-xw3 simulate writes a recording that info, export and click read back.
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <sys/wait.h>

#include "capture/crop_geometry.h"
#include "capture/jpeg_codec.h"
#include "infra/failure.h"
#include "platform/clock.h"
#include "recording/video_file_handler.h"
#include "sim/simulated_heat_recorder.h"
#include "support/temp_dir.h"
#include "support/tool_run.h"
#include "timing/frame_elapsed.h"

namespace runora::test {
namespace {

QCoreApplication& core_app() {
  static int argc = 1;
  static char name[] = "channel_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  return app;
}

Bgr pixel_of(const CVideobuff_RGB& frame, std::int32_t width, std::int32_t height, std::int32_t x, std::int32_t y) {
  const auto stride = static_cast<std::size_t>(cDIBSection::bytes_per_scan_line(width));
  const std::uint8_t* p = frame.Video_Adress() + static_cast<std::size_t>(height - 1 - y) * stride +
                          static_cast<std::size_t>(x) * 3;
  return Bgr{p[0], p[1], p[2]};
}

// What the test learns from the heat window before it is appended.
struct WindowFindings {
  int frames = 0;
  int noses_checked = 0;
  std::vector<std::string> mismatches;
  // Per box: the first frame (1-based) whose stamp less the pipe delay reaches the true time, and the
  // first whose nose, where the model puts it for that frame, is at or past the line.
  std::array<int, 6> first_by_stamp{};
  std::array<int, 6> first_nose_at_line{};
};

// For every frame and box: the nose's end in the picture (the last column of coat colour on the
// nose row) lies where the model puts the nose at the frame's stamp less the pipe delay.
void inspect_window(const HeatFrames& window, const TrackSimulator& track, const SimulatedHeatOptions& options,
                    WindowFindings& found) {
  const CropWindow crop = centred_crop(options.format.width, options.format.height, options.crop_width,
                                       options.crop_height);
  const std::int32_t start = track.start_mill().value();
  found.frames = window.count();
  for (std::int32_t k = 1; k <= window.count(); ++k) {
    const CVideobuff_RGB& frame = window.item(k);
    const double scene_ms = static_cast<double>(mill_diff(frame.Capture_Mill(), start) - track.pipe_delay_ms());
    for (int box = 1; box <= TrackSimulator::kBoxes; ++box) {
      const auto b = static_cast<std::size_t>(box - 1);
      const double nose = track.nose_x(box, scene_ms);
      if (found.first_by_stamp[b] == 0 && scene_ms >= track.true_crossing_ms(box)) found.first_by_stamp[b] = k;
      if (found.first_nose_at_line[b] == 0 && nose >= track.line_x()) found.first_nose_at_line[b] = k;

      // Column c is covered when c + 0.5 lies left of the nose.
      const auto expected_last = static_cast<std::int32_t>(std::ceil(nose - 0.5)) - 1 - crop.left;
      if (expected_last < 4 || expected_last > options.crop_width - 5) continue;
      std::int32_t row = static_cast<std::int32_t>(std::lround(track.nose_y(box))) - crop.top;
      // An interlaced frame's even lines show the scene at the stamp.
      if (options.format.interlaced && row % 2 != 0) --row;
      const Bgr coat = track.plan().coat(box);
      std::int32_t measured = -1;
      for (std::int32_t x = expected_last + 3; x >= expected_last - 3; --x) {
        if (pixel_of(frame, options.crop_width, options.crop_height, x, row) == coat) {
          measured = x;
          break;
        }
      }
      ++found.noses_checked;
      if (measured < expected_last - 2 || measured > expected_last) {
        std::ostringstream s;
        s << "frame " << k << " box " << box << ": nose ends at column " << measured << ", expected "
          << expected_last;
        found.mismatches.push_back(s.str());
      }
    }
  }
}

struct HeatCase {
  SimFormat format;
  std::int32_t crop_width, crop_height;
  std::uint32_t seed;
};

class SimulatedHeat : public ::testing::TestWithParam<HeatCase> {
 protected:
  SimulatedHeat() { core_app(); }
  TempDir dir_;
};

TEST_P(SimulatedHeat, frames_show_the_scene_of_their_stamp_less_the_pipe_delay) {
  const HeatCase& c = GetParam();
  SimulatedHeatOptions options;
  options.path = dir_.file("heat.xw3");
  options.format = c.format;
  options.crop_width = c.crop_width;
  options.crop_height = c.crop_height;
  options.seed = c.seed;
  options.race_length_m = 60;
  WindowFindings found;
  options.before_append = [&](const HeatFrames& window, const TrackSimulator& track) {
    inspect_window(window, track, options, found);
  };
  const SimulatedHeatResult result = record_simulated_heat(options);

  ASSERT_GT(found.frames, 20);
  EXPECT_EQ(result.frames_appended, found.frames);
  EXPECT_GE(found.noses_checked, 6 * 3) << "each dog's nose is seen in several frames";
  EXPECT_TRUE(found.mismatches.empty()) << found.mismatches.size() << " mismatches, first: " << found.mismatches.front();
  for (std::size_t b = 0; b < 6; ++b) {
    EXPECT_GT(found.first_by_stamp[b], 1) << "box " << b + 1 << " crosses inside the window";
    EXPECT_EQ(found.first_nose_at_line[b], found.first_by_stamp[b]) << "box " << b + 1;
  }

  // The recording carries the heat start and the frames' stamps, so the review times the truth.
  cls_VideoFile_handler recording;
  ASSERT_TRUE(recording.Open_File(options.path));
  EXPECT_EQ(recording.Num_Frames(), result.frames_appended);
  EXPECT_EQ(recording.Runo_start_PC_mill(), result.start_pc_mill);
  EXPECT_EQ(recording.Runo_heat_start_local(), result.start_local_mill);
  EXPECT_EQ(recording.Width(), c.crop_width);
  EXPECT_EQ(recording.RGB_interlaced(), c.format.interlaced);
  const std::int32_t compensation = goal_compensation_mill(recording.Runo_Goal_compensation());
  EXPECT_EQ(compensation, result.pipe_delay_ms);
  for (std::size_t b = 0; b < 6; ++b) {
    recording.Read_RGB_sample(found.first_by_stamp[b], false);
    ASSERT_FALSE(recording.Record_Error());
    const std::int32_t elapsed = frame_elapsed_mill(recording.Timestamp_long(), recording.Runo_start_PC_mill(), false,
                                                    compensation);
    // The review adds its fixed 2 ms; the frame is at most one frame period after the crossing.
    EXPECT_GE(elapsed - result.true_goal_ms[b], 2) << "box " << b + 1;
    EXPECT_LT(elapsed - result.true_goal_ms[b], c.format.frame_ms() + 2) << "box " << b + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, SimulatedHeat,
                         ::testing::Values(HeatCase{{1280, 720, 50, false}, 400, 720, 7},
                                           HeatCase{{720, 576, 25, true}, 400, 576, 11},
                                           HeatCase{{1920, 1080, 50, false}, 600, 1080, 3},
                                           // Fast cameras: a frame every 10 and 5 ms.
                                           HeatCase{{1920, 1080, 100, false}, 600, 1080, 5},
                                           HeatCase{{1280, 720, 200, false}, 576, 720, 9}),
                         [](const auto& info) {
                           return std::to_string(info.param.format.width) + "x" +
                                  std::to_string(info.param.format.height) + "_" +
                                  std::to_string(info.param.format.fps);
                         });

TEST(SimulatedHeatOptions, formats_the_camera_does_not_have_are_refused) {
  SimulatedHeatOptions options;
  options.format = SimFormat{800, 600, 50, false};
  EXPECT_THROW(record_simulated_heat(options), Failure);
  options.format = SimFormat{};
  options.crop_width = 5;
  EXPECT_THROW(record_simulated_heat(options), Failure);
}

// ---- the tool ----------------------------------------------------------------------------------

using test::run_tool;
using test::ToolRun;

class SimulateTool : public ::testing::Test {
 protected:
  ToolRun tool(const std::string& arguments) { return run_tool(RUNORA_XW3_TOOL, arguments, dir_); }
  TempDir dir_;
};

TEST_F(SimulateTool, recording_reads_back_with_the_dogs_in_it_and_clicks_time_the_truth) {
  const std::string path = dir_.file("sim.xw3");
  const ToolRun run = tool("simulate " + path + " --format 1280x720@50 --crop 400x720 --seed 21 --length 60");
  ASSERT_EQ(run.status, 0) << run.err;
  // One line per box: number, tab, true time in ms.
  std::array<std::int32_t, 6> truth{};
  std::istringstream lines(run.out);
  for (int box = 1; box <= 6; ++box) {
    int number = 0;
    ASSERT_TRUE(lines >> number >> truth[static_cast<std::size_t>(box - 1)]) << run.out;
    EXPECT_EQ(number, box);
  }
  EXPECT_NE(run.out.find("1\t"), std::string::npos);

  const ToolRun info = tool("info " + path);
  ASSERT_EQ(info.status, 0) << info.err;
  EXPECT_NE(info.out.find("Dimensions : 400*720"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("Interlaced : False"), std::string::npos) << info.out;

  // The middle frame differs from the empty track where the dogs are.
  cls_VideoFile_handler recording;
  ASSERT_TRUE(recording.Open_File(path));
  const std::int32_t frames = recording.Num_Frames();
  const std::int32_t start = recording.Runo_start_PC_mill();
  ASSERT_GT(frames, 20);
  const std::string picture = dir_.file("middle.jpg");
  ASSERT_EQ(tool("export " + path + " " + std::to_string(frames / 2) + " " + picture).status, 0);
  const std::string jpeg = read_file(picture);
  cDIBSection exported;
  ASSERT_TRUE(Decode_JPG(exported, reinterpret_cast<const std::uint8_t*>(jpeg.data()),
                         static_cast<std::int32_t>(jpeg.size())));
  ASSERT_EQ(exported.Width(), 400);
  TrackSettings settings;
  settings.format = SimFormat{1280, 720, 50, false};
  TrackSimulator empty_track(settings);
  SimFrame empty;
  empty_track.render(0.0, empty);
  cDIBSection empty_crop;
  ASSERT_TRUE(empty_crop.Create(400, 720));
  ASSERT_TRUE(copy_centred_crop(FrameView{empty.data(), empty.width(), empty.height(), empty.stride()},
                                centred_crop(1280, 720, 400, 720), empty_crop));
  int differing = 0;
  for (int y = 0; y < 720; ++y) {
    for (int x = 0; x < 400; ++x) {
      const Bgr a = exported.pixel(x, y);
      const Bgr e = empty_crop.pixel(x, y);
      if (std::abs(a.red - e.red) + std::abs(a.green - e.green) + std::abs(a.blue - e.blue) > 90) ++differing;
    }
  }
  EXPECT_GT(differing, 400 * 720 / 100) << "dogs cover at least 1 % of the picture";
  recording.Close_File();

  // A click on the first frame whose stamp, less the pipe delay, reaches a dog's true time gives
  // that time to within one frame period (plus the review's fixed 2 ms).
  for (int box = 1; box <= 6; ++box) {
    const std::int32_t true_ms = truth[static_cast<std::size_t>(box - 1)];
    cls_VideoFile_handler reader;
    ASSERT_TRUE(reader.Open_File(path));
    std::int32_t first = 0;
    for (std::int32_t k = 1; k <= frames && first == 0; ++k) {
      reader.Read_RGB_sample(k, false);
      if (mill_diff(reader.Timestamp_long(), start) - 200 >= true_ms) first = k;
    }
    reader.Close_File();
    ASSERT_GT(first, 1) << "box " << box;
    const ToolRun click = tool("click " + path + " " + std::to_string(box) + " " + std::to_string(first));
    ASSERT_EQ(click.status, 0) << click.err;
    cls_VideoFile_handler timed;
    ASSERT_TRUE(timed.Open_File(path));
    const std::int32_t clicked = timed.Runo_Heat_time(static_cast<std::int16_t>(box), false);
    EXPECT_GE(clicked - true_ms, 0) << "box " << box;
    EXPECT_LE(clicked - true_ms, 20 + 2) << "box " << box;
  }
}

TEST_F(SimulateTool, bad_options_are_usage_errors) {
  EXPECT_EQ(tool("simulate " + dir_.file("x.xw3") + " --format 800x600@50").status, 1);
  EXPECT_EQ(tool("simulate " + dir_.file("x.xw3") + " --crop 10").status, 1);
  EXPECT_EQ(tool("simulate " + dir_.file("x.xw3") + " --seed -3").status, 1);
  EXPECT_EQ(tool("simulate").status, 1);
}

}  // namespace
}  // namespace runora::test
