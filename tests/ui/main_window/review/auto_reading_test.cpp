// The automatic provisional reading in the results window: read in the background when a heat just
// recorded is opened, shown beside the operator's times, accepted box by box or as a whole exactly
// as a two-click reading is stored, never over the operator's own time.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>

#include <cstdlib>

#include "main_window/results/auto_reading_runner.h"
#include "sim/simulated_heat_recorder.h"
#include "timing/box_times.h"
#include "timing/display_mill_time.h"
#include "ui/main_window/review/review_fixture.h"

namespace runora::test {
namespace {

class AutoReadingTest : public ReviewFixture {
 protected:
  // A picture of the results window for a person to look at, when asked for.
  void shoot(const QString& name) {
    const char* folder = std::getenv("RUNORA_SCREENSHOT_DIR");
    if (folder == nullptr) return;
    board->show_results_window();
    QApplication::processEvents();
    board->results_window().grab().save(QDir(QString::fromLocal8Bit(folder)).filePath(name));
  }
};

// Row (1..6) of the results window that shows `box`.
int row_of(const Form_Runo_Results& results, std::int16_t box) {
  for (std::size_t i = 0; i < results.rows().size(); ++i)
    if (results.rows()[i].box == box) return static_cast<int>(i) + 1;
  return 0;
}

TEST_F(AutoReadingTest, a_heat_just_recorded_is_read_shown_beside_the_times_and_accepted_like_a_click) {
  const std::string path = dir.file("heat.xw3");
  SimulatedHeatOptions options;
  options.path = path;
  options.format = SimFormat{1280, 720, 50, false};
  options.crop_width = 600;
  options.crop_height = 720;
  options.seed = 7;
  options.realism = SimRealism::track_camera();
  options.race_length_m = 60;  // a short race: the camera renders every frame from the start
  const SimulatedHeatResult heat = record_simulated_heat(options);
  {
    // The recording carries the camera's readout (the track camera reads its rows over 16 ms), as
    // the heat road stores it from the settings; the crop keeps every row of the camera's picture.
    cls_VideoFile_handler h;
    ASSERT_TRUE(h.Open_File(path));
    EXPECT_EQ(h.Runo_Goal_readout(), "16");
    EXPECT_EQ(h.Runo_Goal_readout_rows(), std::make_optional(std::make_pair(0, 720)));
    h.Close_File();
  }

  board->auto_reading().heat_recorded(path);
  ASSERT_TRUE(open(path));
  ASSERT_TRUE(board->auto_reading().wait_until_done(120'000));
  const Form_Runo_Results& results = board->results_window();
  const AutoReading* reading = board->auto_reading().view().reading;
  ASSERT_NE(reading, nullptr);
  ASSERT_GE(reading->boxes_read(), 5);
  EXPECT_NE(label_text(QStringLiteral("Label_auto_status")).indexOf(QStringLiteral("boxes read")), -1);
  for (const BoxReading& b : reading->boxes) {
    const int row = row_of(results, b.box);
    ASSERT_GT(row, 0);
    const QString shown = results.auto_text(row);
    if (!b.read()) {
      EXPECT_EQ(shown, QStringLiteral("not read"));
      continue;
    }
    EXPECT_NEAR(*b.time_ms, heat.true_goal_ms[static_cast<std::size_t>(b.box - 1)] + 2.0, 3.0) << "box " << b.box;
    EXPECT_TRUE(shown.startsWith(QString::fromStdString(Display_Mill_Time(b.stored_ms(), true)))) << shown.toStdString();
  }

  shoot(QStringLiteral("auto_reading.png"));

  // The operator clicks box 2 on frame 10: that box's reading can no longer be accepted.
  set_slider(10);
  click(QStringLiteral("Command_BOX_set_time_1"));
  const std::int32_t clicked = recording.Runo_Heat_time(2, false);
  ASSERT_GT(clicked, 0);
  EXPECT_FALSE(button(QStringLiteral("Cmd_accept_auto_%1").arg(row_of(results, 2)))->isEnabled());

  // One box, then all the rest.
  const std::int16_t first = reading->boxes[0].read() ? 1 : 3;
  ASSERT_TRUE(reading->boxes[static_cast<std::size_t>(first - 1)].read());
  click(QStringLiteral("Cmd_accept_auto_%1").arg(row_of(results, first)));
  EXPECT_EQ(recording.Runo_Heat_time(first, false), reading->boxes[static_cast<std::size_t>(first - 1)].stored_ms());
  click(QStringLiteral("Cmd_accept_auto_all"));
  EXPECT_FALSE(button(QStringLiteral("Cmd_accept_auto_all"))->isEnabled()) << "nothing left to accept";

  // On disk, as the two-click reading would have stored each time; box 2 as the operator clicked it.
  cls_VideoFile_handler disk;
  ASSERT_TRUE(disk.Open_File(path));
  EXPECT_EQ(disk.Runo_Heat_time(2, false), clicked);
  EXPECT_EQ(disk.Runo_heat_frame(2), 10);
  EXPECT_EQ(disk.Header().Runo_reading(2, false), "");
  for (const BoxReading& b : reading->boxes) {
    if (b.box == 2) continue;
    if (!b.read()) {
      EXPECT_EQ(disk.Runo_Heat_time(b.box, false), 0) << "a box not read stays the operator's to time";
      continue;
    }
    EXPECT_EQ(disk.Runo_Heat_time(b.box, false), b.stored_ms()) << "box " << b.box;
    EXPECT_EQ(disk.Runo_heat_frame(b.box), b.position);
    EXPECT_EQ(disk.Header().Runo_reading(b.box, false), kRowTimeReading) << "each nose at its row's moment";
  }
  disk.Close_File();

  shoot(QStringLiteral("auto_reading_accepted.png"));
}

TEST_F(AutoReadingTest, read_on_demand_for_any_recording_and_stopped_when_it_closes) {
  const std::string path = dir.file("plain.xw3");
  make_recording(path, {.frames = 12});
  ASSERT_TRUE(open(path));
  EXPECT_EQ(board->auto_reading().view().reading, nullptr) << "a recording opened for review is read only on demand";
  click(QStringLiteral("Cmd_auto_read"));
  ASSERT_TRUE(board->auto_reading().wait_until_done(60'000));
  const AutoReading* reading = board->auto_reading().view().reading;
  ASSERT_NE(reading, nullptr);
  // Synthetic frames hold no dog: every box says why it was not read, and nothing can be accepted.
  EXPECT_EQ(reading->boxes_read(), 0);
  EXPECT_EQ(board->results_window().auto_text(1), QStringLiteral("not read"));
  EXPECT_FALSE(button(QStringLiteral("Cmd_accept_auto_all"))->isEnabled());
  click(QStringLiteral("Cmd_auto_read"));
  browser->Do_Close();
  EXPECT_EQ(board->auto_reading().view().reading, nullptr);
  EXPECT_EQ(board->results_window().auto_text(1), QString());
}

}  // namespace
}  // namespace runora::test
