// The automatic reading of a recording from its file, and accepting it into the header as a
// two-click reading is stored, never over the operator's own time.
#include "autoread/recording_reading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "autoread/accept_reading.h"
#include "capture/heat_frames.h"
#include "capture/videobuff_rgb.h"
#include "infra/error_handler.h"
#include "infra/failure.h"
#include "platform/scripted_prompter.h"
#include "recording/recording_file.h"
#include "recording/video_file_handler.h"
#include "recording/xw3_layout.h"
#include "sim/track_simulator.h"
#include "support/temp_dir.h"
#include "timing/box_times.h"
#include "timing/row_time.h"

namespace runora {
namespace {

using test::TempDir;

// The timer value the recording starts at; each frame is stamped kStartMill + kPipeDelay + its
// scene time, so a frame whose scene time is 1000 ms gets 2'001'200.
constexpr std::int32_t kStartMill = 2'000'000;
// This delay is added to every frame's stamp and also written as the goal compensation, so the
// reading has to take it out again; if it did not, every box would read 200 ms late and miss the 3
// ms tolerance.
constexpr std::int32_t kPipeDelay = 200;
// Columns kept from the 1280-wide picture, centred: (1280 - 600) / 2 = 340 columns are dropped on
// the left, and the goal line is moved by that much.
constexpr std::int32_t kCrop = 600;

class RecordingReadingTest : public ::testing::Test {
 protected:
  // The recording is written once for the whole suite and every test reads that same file; the
  // tests that change a file copy it first.
  static void SetUpTestSuite() {
    // Installed before recording, so any prompt shown while writing or reading goes to the
    // scripted prompter; TearDownTestSuite removes it again.
    install_prompter(std::make_shared<ScriptedPrompter>());
    path_ = new std::string(dir().file("heat.xw3"));
    record_heat(*path_);
  }
  static void TearDownTestSuite() {
    // Empties the global frame window so that later suites do not start with this heat's frames.
    g_Heat_frames().clear();
    install_prompter(nullptr);
    delete path_;
    path_ = nullptr;
  }
  void SetUp() override {
    // Each test gathers failure reports in failures_, and TearDown puts the earlier sink back.
    previous_sink_ = install_error_report_sink([this](const FailureRecord& r) { failures_.push_back(r); });
  }
  void TearDown() override { install_error_report_sink(previous_sink_); }

  // A function-local static, so the directory and its files last for every test in the suite.
  static TempDir& dir() {
    static TempDir d;
    return d;
  }

  // A heat of the track simulator (1280x720 at 50 fps, track camera) cut to 600 columns about the
  // finish and written as the capture channel writes it: stamps a pipe delay after the scene, the
  // goal compensation taking the delay out again.
  static void record_heat(const std::string& path) {
    // A fixed seed makes the heat repeatable, so the crossings stored in truth() belong to the
    // frames rendered below.
    TrackSimulator track(TrackSettings{.seed = 7, .format = SimFormat{1280, 720, 50, false},
                                       .realism = SimRealism::track_camera()});
    // truth() is indexed by box - 1: box 1 is element 0 and box 6 is element 5.
    for (int box = 1; box <= 6; ++box) truth()[static_cast<std::size_t>(box - 1)] = track.true_crossing_ms(box);
    cls_VideoFile_handler w;
    w.File_name(path);
    w.Cropped_X(kCrop);
    w.Cropped_Y(720);
    w.RGB_interlaced(false);
    w.Initiate_XW3_File(path);
    w.Running_Fps(50);
    w.Runo_start_PC_mill(kStartMill);
    w.Runo_Goal_compensation(std::to_string(kPipeDelay));
    // The finish line in crop coordinates; for example, a line at simulator x 640 lands on column
    // 640 - 340 = 300.
    const int line = static_cast<int>(track.line_x()) - (1280 - kCrop) / 2;
    // Written as "x,0,x,720", a vertical line running from the top row to the bottom row.
    w.Runo_Goal_Finish(std::to_string(line) + ",0," + std::to_string(line) + ",720");
    // The camera's readout, as the heat road stores it from the settings: the crop keeps every row.
    w.Runo_Goal_readout(readout_text(track.readout_ms()));
    w.Runo_Goal_readout_rows(0, 720);
    w.Write_XML_Header();
    w.Close_File();
    HeatFrames& window = g_Heat_frames();
    window.clear();
    SimFrame frame;
    // Frames from 600 ms before the leader crosses to 300 ms after the last one, one every 20 ms
    // to match 50 fps.
    const double first = track.plan().leader_crossing_ms() - 600.0;
    const double last = track.plan().last_crossing_ms() + 300.0;
    for (double scene = first; scene <= last; scene += 20.0) {
      track.render(scene, frame);
      // Each row's 600 middle columns are copied at 3 bytes a pixel, taking the source row start
      // from the frame's stride rather than from 1280 * 3.
      std::vector<std::uint8_t> crop(static_cast<std::size_t>(kCrop) * 3 * 720);
      for (int y = 0; y < 720; ++y)
        std::memcpy(crop.data() + static_cast<std::size_t>(y) * kCrop * 3,
                    frame.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.stride()) +
                        static_cast<std::size_t>((1280 - kCrop) / 2) * 3,
                    kCrop * 3);
      auto buffer = std::make_unique<CVideobuff_RGB>();
      buffer->RGB_Length(static_cast<std::int32_t>(crop.size()));
      buffer->FillData_RGB(crop.data());
      buffer->PutTimestamp(kStartMill + kPipeDelay + static_cast<std::int32_t>(scene), 0, 20);
      window.add(std::move(buffer));
    }
    // The frames are appended after the header is written and closed, and the window is emptied
    // afterwards.
    w.Append_Heat_Window();
    window.clear();
  }

  static std::array<std::int32_t, 6>& truth() {
    static std::array<std::int32_t, 6> t{};
    return t;
  }

  // Opens the file, parses its goal line and asks for its row time; the progress callback counts
  // its calls, checks that done never exceeds total, and returns true so the reading carries on.
  AutoReading read(const std::string& path, std::int32_t* progress_calls = nullptr) {
    cls_VideoFile_handler r;
    EXPECT_TRUE(r.Open_File(path));
    const GoalLine line = *parse_goal_line(r.Runo_Goal_Finish());
    bool row_times = false;
    const RowTime row_time = recording_row_time(r, row_times);
    EXPECT_TRUE(row_times) << "the track camera reads its rows over a readout";
    AutoReading reading = read_recording(strip_source_of(r, false, line), row_time, [&](std::int32_t done, std::int32_t total) {
      if (progress_calls != nullptr) ++*progress_calls;
      EXPECT_LE(done, total);
      return true;
    });
    // The row-time flag is kept on the reading so that accepting a box can be told how the times
    // were found.
    reading.row_times = row_times;
    return reading;
  }

  static std::string* path_;
  std::vector<FailureRecord> failures_;
  ErrorReportSink previous_sink_;
};

std::string* RecordingReadingTest::path_ = nullptr;

TEST_F(RecordingReadingTest, reads_every_box_of_a_simulated_recording_to_within_3_ms) {
  std::int32_t calls = 0;
  const AutoReading reading = read(*path_, &calls);
  // More than 20 progress calls shows that the reading reports as it goes, not only once at the
  // end.
  EXPECT_GT(calls, 20);
  EXPECT_EQ(reading.boxes_read(), 6);
  for (const BoxReading& b : reading.boxes) {
    // Every box must be read; the expected value is the true crossing plus the 2 ms elapsed-time
    // rule, within 3 ms.
    ASSERT_TRUE(b.read()) << "box " << b.box << ": " << b.problem;
    // The elapsed-time rule adds 2 ms to every picture's time, as to a click's.
    EXPECT_NEAR(*b.time_ms, truth()[static_cast<std::size_t>(b.box - 1)] + 2.0, 3.0) << "box " << b.box;
  }
  EXPECT_TRUE(failures_.empty());
}

TEST_F(RecordingReadingTest, a_frame_that_cannot_be_decoded_costs_no_more_than_its_neighbours) {
  const std::string damaged = dir().file("damaged.xw3");
  // The damage goes onto a copy, so the shared recording stays whole for the other tests.
  std::filesystem::copy_file(*path_, damaged, std::filesystem::copy_options::overwrite_existing);
  std::int32_t sample_size = 0;
  {
    cls_VideoFile_handler r;
    ASSERT_TRUE(r.Open_File(damaged));
    // The sample size is needed to work out where frame 3's record starts.
    sample_size = r.Header().RGB_Sample_Size();
  }
  {
    // Frame 3's picture data wiped: its record stays, its stream no longer decodes.
    RecordingFile f;
    f.open(damaged, RecordingFile::Mode::ReadWrite);
    std::vector<std::uint8_t> zeros(2000, 0);
    // 2000 zero bytes are written 100 bytes into frame 3's data, past its record header at
    // kDataOffset.
    f.write_at(xw3::record_offset(3, sample_size) + static_cast<std::int64_t>(xw3::kDataOffset) + 100, zeros);
  }
  const AutoReading reading = read(damaged);
  EXPECT_EQ(reading.boxes_read(), 6);
  for (const BoxReading& b : reading.boxes)
    if (b.read()) {
      EXPECT_NEAR(*b.time_ms, truth()[static_cast<std::size_t>(b.box - 1)] + 2.0, 3.0);
    }
}

TEST_F(RecordingReadingTest, declines_every_box_with_the_reason_when_the_recording_cannot_be_read) {
  cls_VideoFile_handler r;
  ASSERT_TRUE(r.Open_File(*path_));
  StripSource no_line = strip_source_of(r, false, GoalLine{});
  StripSource turned = strip_source_of(r, false, *parse_goal_line(r.Runo_Goal_Finish()));
  turned.rotated = true;
  // A horizontal line at y 300, which the reader refuses as level.
  StripSource level = strip_source_of(r, false, GoalLine{{10, 300}, {500, 300}});
  const struct {
    const StripSource* source;
    const char* reason;
  } cases[] = {
      {&no_line, "not read: the recording has no goal line"},
      {&turned, "not read: pictures turned a quarter are not read automatically"},
      {&level, "not read: The goal line is level: no crossing can be read against it"},
  };
  for (const auto& c : cases) {
    // Read with no row time and no progress callback, because each of these cases is refused
    // before any frame is read.
    const AutoReading reading = read_recording(*c.source);
    EXPECT_EQ(reading.problem, c.reason);
    for (const BoxReading& b : reading.boxes) {
      EXPECT_FALSE(b.read());
      EXPECT_EQ(b.problem, c.reason);
    }
  }
}

TEST_F(RecordingReadingTest, stopping_the_reading_is_passed_on) {
  cls_VideoFile_handler r;
  ASSERT_TRUE(r.Open_File(*path_));
  const StripSource source = strip_source_of(r, false, *parse_goal_line(r.Runo_Goal_Finish()));
  // The callback returns false once done reaches 5, and read_recording passes this on as a
  // Failure.
  EXPECT_THROW(read_recording(source, picture_row_time, [](std::int32_t done, std::int32_t) { return done < 5; }),
               Failure);
}

TEST_F(RecordingReadingTest, accepting_stores_as_a_two_click_reading_and_never_over_a_clicked_box) {
  const AutoReading reading = read(*path_);
  ASSERT_EQ(reading.boxes_read(), 6);
  const std::string copy = dir().file("accept.xw3");
  std::filesystem::copy_file(*path_, copy, std::filesystem::copy_options::overwrite_existing);
  cls_VideoFile_handler r;
  ASSERT_TRUE(r.Open_File(copy));
  // The operator clicked box 2, and gave box 5 "DSQ".
  ClickArming arming;
  // The operator's own click on box 2: time 31000, frame 40, click time 111.
  ASSERT_TRUE(Set_Time(r.Header(), 2, 31'000, false, 40, 111, arming));
  ClickArming dsq{false, true, NoTimeKind::Disqualified};
  // Box 5 is given a disqualification; the header stores this as the time 888887.
  ASSERT_TRUE(Set_Time(r.Header(), 5, 31'100, false, 41, 112, dsq));
  Cls_XML_header by_hand;
  by_hand.Create_Header();
  for (const BoxReading& b : reading.boxes) {
    // Every box that is accepted gets the click time 5000.
    const AcceptOutcome outcome = accept_box_reading(r.Header(), b, 5000, reading.row_times);
    if (b.box == 2 || b.box == 5) {
      EXPECT_EQ(outcome, AcceptOutcome::already_timed) << "box " << b.box;
      continue;
    }
    EXPECT_EQ(outcome, AcceptOutcome::stored) << "box " << b.box;
    ClickArming none;
    // The same values are stored through the two-click path into an empty header, which serves as
    // the expected result.
    ASSERT_TRUE(Set_Interpolated_Time(by_hand, b.box, b.stored_ms(), false, static_cast<std::int16_t>(b.position), 5000, none,
                                      true));
  }
  // The header is written and the file closed, and then reopened, so the checks below see what was
  // stored on disk.
  ASSERT_TRUE(r.Write_XML_Header());
  r.Close_File();

  cls_VideoFile_handler reopened;
  ASSERT_TRUE(reopened.Open_File(copy));
  const Cls_XML_header& h = reopened.Header();
  EXPECT_EQ(h.Runo_Heat_time(2, false), 31'000);
  EXPECT_EQ(h.Runo_heat_frame(2), 40);
  EXPECT_EQ(h.Runo_Heat_Click_Time(2), 111);
  // A clicked box carries no reading mark.
  EXPECT_EQ(h.Runo_reading(2, false), "");
  EXPECT_EQ(h.Runo_Heat_time(5, false), 888887);
  for (std::int16_t box : {1, 3, 4, 6}) {
    EXPECT_EQ(h.Runo_Heat_time(box, false), by_hand.Runo_Heat_time(box, false)) << "box " << box;
    EXPECT_EQ(h.Runo_heat_frame(box), by_hand.Runo_heat_frame(box));
    EXPECT_EQ(h.Runo_Heat_Click_Time(box), 5000);
    // Accepted boxes are marked as row-time readings because this recording reads its rows over a
    // readout.
    EXPECT_EQ(h.Runo_reading(box, false), kRowTimeReading);
    EXPECT_FALSE(h.Runo_dead_heat(box));
  }
  EXPECT_TRUE(failures_.empty());
}

TEST(AcceptBoxReading, a_box_not_read_is_not_stored) {
  Cls_XML_header h;
  h.Create_Header();
  BoxReading declined;
  declined.box = 3;
  declined.problem = "not read: jacket not seen";
  // A declined box gives not_read and leaves the box's time at 0.
  EXPECT_EQ(accept_box_reading(h, declined, 1), AcceptOutcome::not_read);
  EXPECT_EQ(h.Runo_Heat_time(3, false), 0);
}

}  // namespace
}  // namespace runora
