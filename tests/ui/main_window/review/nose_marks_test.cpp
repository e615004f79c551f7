// The two-click reading: the nose marked before and at the line, the box chosen, the interpolated
// time in the file at once and marked as interpolated.
#include <QLabel>
#include <QTest>

#include <cstring>

#include "main_window/review/nose_marks.h"
#include "main_window/review/review_picture_box.h"
#include "ui/main_window/review/review_fixture.h"

namespace runora::test {
namespace {

using NoseMarksTest = ReviewFixture;

TEST_F(NoseMarksTest, two_marks_and_a_box_store_the_interpolated_crossing) {
  const std::string path = dir.file("marks.xw3");
  make_recording(path, {.frames = 12});  // goal line upright at x = 80; 20 ms a frame
  ASSERT_TRUE(open(path));
  click(QStringLiteral("Cmd_mark_nose"));
  EXPECT_EQ(label_text(QStringLiteral("Label_nose_marks")), QStringLiteral("Click the nose on the last picture before the line"));
  // Frame 4 (25,062) ten pixels before the line, frame 5 (25,082) twenty past it: a third of the way.
  set_slider(5);
  QTest::mouseClick(review->picture_box(), Qt::LeftButton, {}, QPoint(100, 50));
  set_slider(4);
  QTest::mouseClick(review->picture_box(), Qt::LeftButton, {}, QPoint(70, 50));
  EXPECT_EQ(label_text(QStringLiteral("Label_nose_marks")), QStringLiteral("Noses on 4 and 5: click the box"));
  // The mark is drawn on the picture it belongs to.
  EXPECT_EQ(review->picture_box()->surface().pixel(70, 45), (Bgr{255, 0, 255}));
  click(QStringLiteral("Command_BOX_set_time_1"));

  cls_VideoFile_handler disk;
  ASSERT_TRUE(disk.Open_File(path));
  EXPECT_EQ(disk.Runo_Heat_time(2, false), 25'069);  // 25,062 + 20 / 3 ms
  EXPECT_EQ(disk.Runo_heat_frame(2), 5);
  EXPECT_EQ(disk.Header().Runo_reading(2, false), "interpolated");
  disk.Close_File();
  EXPECT_EQ(label_text(QStringLiteral("Label_time_1")), QStringLiteral("25,07"));
  EXPECT_TRUE(board->nose_marks().marks().empty()) << "the next dog starts afresh";

  // Marks on one side of the line time nothing and say why.
  set_slider(6);
  QTest::mouseClick(review->picture_box(), Qt::LeftButton, {}, QPoint(60, 50));
  set_slider(7);
  QTest::mouseClick(review->picture_box(), Qt::LeftButton, {}, QPoint(75, 50));
  click(QStringLiteral("Command_BOX_set_time_3"));
  EXPECT_NE(prompts->last_text().find("same side"), std::string::npos);
  EXPECT_EQ(recording.Runo_Heat_time(4, false), 0);

  // Ended, a box click takes the frame's time again and the mark goes.
  click(QStringLiteral("Cmd_mark_nose"));
  EXPECT_EQ(label_text(QStringLiteral("Label_nose_marks")), QString());
  set_slider(5);
  click(QStringLiteral("Command_BOX_set_time_1"));
  EXPECT_EQ(recording.Runo_Heat_time(2, false), 25'082);
  EXPECT_EQ(recording.Header().Runo_reading(2, false), "");
}

TEST_F(NoseMarksTest, a_rolling_shutter_camera_is_read_at_the_time_of_the_noses_row) {
  const std::string path = dir.file("rolling.xw3");
  // A camera whose bottom row of 120 is seen 12 ms after its top row: row r at + r / 10 ms.
  make_recording(path, {.frames = 12, .goal_readout = "12"});
  ASSERT_TRUE(open(path));
  click(QStringLiteral("Cmd_mark_nose"));
  // Frame 4 (25,062) seen at row 30, 3 ms later; frame 5 (25,082) at row 90, 9 ms later. Ten
  // pixels before the line and twenty past it: 25,065 + 26 / 3 ms.
  set_slider(4);
  QTest::mouseClick(review->picture_box(), Qt::LeftButton, {}, QPoint(70, 30));
  set_slider(5);
  QTest::mouseClick(review->picture_box(), Qt::LeftButton, {}, QPoint(100, 90));
  ASSERT_TRUE(board->nose_marks().row_times());
  EXPECT_DOUBLE_EQ(board->nose_marks().marks()[0].nose.time_ms, 25'065.0);
  EXPECT_DOUBLE_EQ(board->nose_marks().marks()[1].nose.time_ms, 25'091.0);
  click(QStringLiteral("Command_BOX_set_time_1"));
  EXPECT_EQ(recording.Runo_Heat_time(2, false), 25'074);
  EXPECT_EQ(recording.Header().Runo_reading(2, false), "interpolated row time");
  // The results window marks the time as read at the nose's row.
  EXPECT_EQ(label_text(QStringLiteral("Label_reading_1")), QStringLiteral("interp. row"));

  // A plain box click keeps the frame's own time, whatever row the dog is in.
  click(QStringLiteral("Cmd_mark_nose"));
  set_slider(5);
  click(QStringLiteral("Command_BOX_set_time_2"));
  EXPECT_EQ(recording.Runo_Heat_time(3, false), 25'082);
  EXPECT_EQ(recording.Header().Runo_reading(3, false), "");
}

TEST_F(NoseMarksTest, fields_are_read_at_the_noses_row_of_their_own_field) {
  const std::string path = dir.file("rolling_fields.xw3");
  make_recording(path, {.frames = 6, .fps = 25, .interlaced = true, .goal_readout = "12"});
  ASSERT_TRUE(open(path));
  click(QStringLiteral("Cmd_mark_nose"));
  // Fields 20 ms apart; a field of 60 rows read in 12 ms: picture row 60 is field row 30, + 6 ms.
  set_slider(4);
  QTest::mouseClick(review->picture_box(), Qt::LeftButton, {}, QPoint(70, 60));
  set_slider(5);
  QTest::mouseClick(review->picture_box(), Qt::LeftButton, {}, QPoint(90, 60));
  ASSERT_EQ(board->nose_marks().marks().size(), 2U);
  const double first_field = review->elapsed_at_position(4);
  const double second_field = review->elapsed_at_position(5);
  EXPECT_DOUBLE_EQ(board->nose_marks().marks()[0].nose.time_ms, first_field + 6.0);
  EXPECT_DOUBLE_EQ(board->nose_marks().marks()[1].nose.time_ms, second_field + 6.0);
}

TEST_F(NoseMarksTest, a_recording_without_a_readout_reads_exactly_as_before) {
  // The same marks as on a global-shutter camera: the picture's time, and the plain mark. A stored
  // readout that is no readout (damaged, or beyond any camera) counts as none.
  for (const char* stored : {"", "fast", "999", "-16"}) {
    const std::string path = dir.file(std::string("global") + std::to_string(std::strlen(stored)) + ".xw3");
    make_recording(path, {.frames = 12, .goal_readout = stored});
    ASSERT_TRUE(open(path)) << stored;
    if (!board->nose_marks().armed()) click(QStringLiteral("Cmd_mark_nose"));
    set_slider(4);
    QTest::mouseClick(review->picture_box(), Qt::LeftButton, {}, QPoint(70, 30));
    set_slider(5);
    QTest::mouseClick(review->picture_box(), Qt::LeftButton, {}, QPoint(100, 90));
    EXPECT_FALSE(board->nose_marks().row_times()) << stored;
    click(QStringLiteral("Command_BOX_set_time_1"));
    EXPECT_EQ(recording.Runo_Heat_time(2, false), 25'069) << stored;
    EXPECT_EQ(recording.Header().Runo_reading(2, false), "interpolated") << stored;
    EXPECT_EQ(label_text(QStringLiteral("Label_reading_1")), QStringLiteral("interp.")) << stored;
  }
}

}  // namespace
}  // namespace runora::test
