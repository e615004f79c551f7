// The two-click reading: the nose marked before and at the line, the box chosen, the interpolated
// time in the file at once and marked as interpolated.
#include <QLabel>
#include <QTest>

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

}  // namespace
}  // namespace runora::test
