// Frame display: lines drawn and dragged with the mouse, storage, crop size, stretch, displacement, goto.
#include <QAction>
#include <QLabel>
#include <QSlider>
#include <QApplication>
#include <QTest>

#include "main_window/review/review_picture_box.h"
#include "infra/settings_store.h"
#include "timing/display_mill_time.h"
#include "ui/main_window/review/review_fixture.h"

namespace runora::test {
namespace {

using FrameDisplay = ReviewFixture;

Bgr pixel_at(FrameReview* review, int x, int y) { return review->picture_box()->surface().pixel(x, y); }

TEST_F(FrameDisplay, goal_line_is_drawn_light_green_and_split_line_yellow_over_the_frame) {
  const std::string path = dir.file("lines.xw3");
  make_recording(path, {.frames = 4});
  ASSERT_TRUE(open(path));
  EXPECT_EQ(pixel_at(review, 80, 60), kGoalColour);
  click(QStringLiteral("Cmd_Split"));
  EXPECT_EQ(pixel_at(review, 40, 60), kSplitColour);
  EXPECT_NE(pixel_at(review, 80, 60), kGoalColour);
}

TEST_F(FrameDisplay, dragging_an_end_moves_it_inside_the_picture_and_stores_the_line) {
  const std::string path = dir.file("drag.xw3");
  make_recording(path, {.frames = 4});
  ASSERT_TRUE(open(path));
  QWidget* picture = review->picture_box();
  // Press 4 pixels right of the upper end (80,10): grabbed, and it moves by the pointer's travel.
  QTest::mousePress(picture, Qt::LeftButton, Qt::NoModifier, QPoint(84, 10));
  QTest::mouseMove(picture, QPoint(94, 20));
  QMouseEvent move(QEvent::MouseMove, QPointF(94, 20), picture->mapToGlobal(QPointF(94, 20)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(picture, &move);
  EXPECT_EQ(review->line_p1(0), (LinePoint{90, 20}));
  // Beyond the border the end stays where it was.
  QMouseEvent out(QEvent::MouseMove, QPointF(200, 20), picture->mapToGlobal(QPointF(200, 20)), Qt::NoButton,
                  Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(picture, &out);
  EXPECT_EQ(review->line_p1(0), (LinePoint{90, 20}));
  QTest::mouseRelease(picture, Qt::LeftButton, Qt::NoModifier, QPoint(200, 20));
  EXPECT_EQ(read_setting("Goal_lines", "Goal_line1", ""), "90,20,80,110");
  // The line shown follows the drag.
  EXPECT_EQ(pixel_at(review, 85, 65), kGoalColour);
}

TEST_F(FrameDisplay, press_left_of_the_box_grabs_nothing_and_shift_shows_the_position) {
  const std::string path = dir.file("miss.xw3");
  make_recording(path, {.frames = 4});
  ASSERT_TRUE(open(path));
  QWidget* picture = review->picture_box();
  QTest::mousePress(picture, Qt::LeftButton, Qt::ShiftModifier, QPoint(70, 10));
  EXPECT_EQ(window->windowTitle(), QStringLiteral("X = 70 Y= 10"));
  QMouseEvent move(QEvent::MouseMove, QPointF(60, 30), picture->mapToGlobal(QPointF(60, 30)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(picture, &move);
  QTest::mouseRelease(picture, Qt::LeftButton);
  EXPECT_EQ(review->line_p1(0), (LinePoint{80, 10}));
  EXPECT_EQ(read_setting("Goal_lines", "Goal_line1", ""), "N/A");
}

TEST_F(FrameDisplay, stored_lines_are_read_at_start_and_reset_puts_the_line_in_the_middle) {
  write_setting("Goal_lines", "Goal_line1", "100,50,100,900");
  write_setting("Goal_lines", "Goal_line2", "N/A");
  review->Read_Goal_Lines();
  EXPECT_EQ(review->goal_line_text(0), "100,50,100,900");
  // No stored split line: it starts down the middle of the 400*880 crop, not at 0,0.
  EXPECT_EQ(review->goal_line_text(1), "200,88,200,792");
  menu.action(QStringLiteral("item_crop_size_1"))->trigger();
  menu.action(QStringLiteral("item_reset_line"))->trigger();
  // The middle of the 600*1080 crop (the display around it is 604*1084).
  EXPECT_EQ(review->goal_line_text(0), "300,108,300,972");
  EXPECT_EQ(read_setting("Goal_lines", "Goal_line1", ""), "100,50,100,900");  // stored only after a drag
}

TEST_F(FrameDisplay, first_review_of_a_new_installation_shows_the_line_down_the_middle) {
  // Nothing stored: the lines start where "Reset Goal line" puts them, in pixels of the crop.
  review->Read_Last_Crop();
  review->Read_Goal_Lines();
  EXPECT_EQ(review->goal_line_text(0), "200,88,200,792");
  EXPECT_EQ(read_setting("Goal_lines", "Goal_line1", ""), "N/A");  // stored only after a drag
  // A heat recorded before any line was set carries "0,0,0,0": the line in use is shown instead.
  const std::string path = dir.file("first.xw3");
  make_recording(path, {.width = 400, .height = 880, .frames = 4, .goal_line = "0,0,0,0"});
  ASSERT_TRUE(open(path)) << prompts->last_text();
  EXPECT_EQ(review->goal_line_text(0), "200,88,200,792");
  EXPECT_EQ(pixel_at(review, 200, 440), kGoalColour);
}

TEST_F(FrameDisplay, a_line_dragged_in_review_is_drawn_where_it_was_let_go) {
  // After a heat the live-view switch is still on, but the camera is stopped: the review must
  // show the drag itself.
  review->set_live_view(true);
  const std::string path = dir.file("redraw.xw3");
  make_recording(path, {.frames = 4});
  ASSERT_TRUE(open(path));
  QWidget* picture = review->picture_box();
  // Lower end (80,110) to (120,110): the line's middle moves from x 80 to x 100.
  QTest::mousePress(picture, Qt::LeftButton, Qt::NoModifier, QPoint(80, 110));
  QMouseEvent move(QEvent::MouseMove, QPointF(120, 110), picture->mapToGlobal(QPointF(120, 110)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(picture, &move);
  EXPECT_EQ(pixel_at(review, 100, 60), kGoalColour);  // shown while dragging
  QTest::mouseRelease(picture, Qt::LeftButton, Qt::NoModifier, QPoint(120, 110));
  EXPECT_EQ(read_setting("Goal_lines", "Goal_line1", ""), "80,10,120,110");
  EXPECT_EQ(pixel_at(review, 100, 60), kGoalColour);
  EXPECT_NE(pixel_at(review, 80, 60), kGoalColour);  // the old place is clear
  // The selection boxes of the drag are gone: the frame was shown again.
  EXPECT_NE(pixel_at(review, 120 + 6, 110), (Bgr{255, 0, 0}));
}

TEST_F(FrameDisplay, a_line_marks_the_same_spot_of_the_picture_on_a_display_scaled_down_to_the_screen) {
  // A 160*120 recording shown 60 pixels high: the display is scaled to one half. The line at
  // x = 90 of the picture is drawn at x = 45 of the display, and is grabbed and dragged there.
  available_height = 60;
  const std::string path = dir.file("scaled.xw3");
  make_recording(path, {.frames = 4, .goal_line = "90,16,90,104"});
  ASSERT_TRUE(open(path));
  ASSERT_EQ(review->picture_box()->size(), QSize(80, 60));
  EXPECT_EQ(pixel_at(review, 45, 30), kGoalColour);

  QWidget* picture = review->picture_box();
  QTest::mousePress(picture, Qt::LeftButton, Qt::NoModifier, QPoint(45, 8));
  QMouseEvent move(QEvent::MouseMove, QPointF(55, 8), picture->mapToGlobal(QPointF(55, 8)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(picture, &move);
  QTest::mouseRelease(picture, Qt::LeftButton, Qt::NoModifier, QPoint(55, 8));
  // Ten display pixels are twenty pixels of the picture; the stored line is in picture pixels.
  EXPECT_EQ(review->line_p1(0), (LinePoint{110, 16}));
  EXPECT_EQ(read_setting("Goal_lines", "Goal_line1", ""), "110,16,90,104");
}

TEST_F(FrameDisplay, crop_size_sizes_the_display_and_is_remembered) {
  menu.action(QStringLiteral("item_crop_size_1"))->trigger();
  EXPECT_EQ(review->picture_box()->size(), QSize(604, 1084));
  EXPECT_EQ(read_setting("Settings", "lastcrop", ""), "600*1080");
  EXPECT_TRUE(menu.action(QStringLiteral("item_crop_size_1"))->isChecked());
  EXPECT_EQ(review->crop_x(), 600);
  EXPECT_EQ(review->crop_y(), 1080);
  write_setting("Settings", "lastcrop", "576*720");
  review->Read_Last_Crop();
  EXPECT_TRUE(menu.action(QStringLiteral("item_crop_size_2"))->isChecked());
  EXPECT_EQ(review->picture_box()->size(), QSize(580, 724));
}

TEST_F(FrameDisplay, stretch_widens_the_display_from_its_base_width) {
  menu.action(QStringLiteral("item_crop_size_0"))->trigger();
  menu.action(QStringLiteral("item_extension_1"))->trigger();
  EXPECT_EQ(review->picture_box()->width(), 606);  // 404 × 1.5
  menu.action(QStringLiteral("item_extension_2"))->trigger();
  EXPECT_EQ(review->picture_box()->width(), 808);
  menu.action(QStringLiteral("item_extension_0"))->trigger();
  EXPECT_EQ(review->picture_box()->width(), 404);
  EXPECT_EQ(review->picture_box()->height(), 884);
}

TEST_F(FrameDisplay, displaced_line_is_a_magenta_copy_beside_the_goal_line_and_never_changes_the_time) {
  const std::string path = dir.file("displace.xw3");
  make_recording(path, {.frames = 4});
  ASSERT_TRUE(open(path));
  set_slider(2);
  const std::int32_t before = review->heat_elapsed();
  menu.action(QStringLiteral("item_displace_goalline"))->trigger();
  ASSERT_TRUE(review->displace_ticked());
  auto* slider = find<QSlider>(QStringLiteral("Slider_play"));
  for (int i = 0; i < 5; ++i) QTest::keyClick(slider, Qt::Key_6, Qt::KeypadModifier);
  EXPECT_EQ(review->goal_offset(), 5);
  EXPECT_EQ(pixel_at(review, 85, 60), kDisplacedColour);
  EXPECT_EQ(pixel_at(review, 80, 60), kGoalColour);
  EXPECT_EQ(review->heat_elapsed(), before);
  EXPECT_EQ(slider->value(), 2);  // keypad keys move the line, not the frame
  QTest::keyClick(slider, Qt::Key_Left, Qt::AltModifier);
  EXPECT_EQ(review->goal_offset(), 4);
  menu.action(QStringLiteral("item_displace_goalline"))->trigger();
  EXPECT_EQ(review->goal_offset(), 0);
  EXPECT_NE(pixel_at(review, 84, 60), kDisplacedColour);
}

TEST_F(FrameDisplay, goto_time_and_box_end_on_the_frame_whose_time_is_shown) {
  const std::string path = dir.file("goto.xw3");
  make_recording(path, {.frames = 12});
  ASSERT_TRUE(open(path));
  review->Goto_Time(25'002 + 95);  // frames are 20 ms apart: the first at or after is frame 6 (+100)
  EXPECT_EQ(find<QSlider>(QStringLiteral("Slider_play"))->value(), 6);
  EXPECT_EQ(review->heat_elapsed(), 25'102);
  EXPECT_EQ(label_text(QStringLiteral("Label_heat_time")), QStringLiteral(" 00:25,10"));
  EXPECT_EQ(label_text(QStringLiteral("Label_field")), QStringLiteral("6"));
  review->GoTo_Box_number(3);  // no goal time yet
  EXPECT_EQ(prompts->beeps, 1);
  EXPECT_EQ(find<QSlider>(QStringLiteral("Slider_play"))->value(), 6);
  set_slider(9);
  click(QStringLiteral("Command_BOX_set_time_2"));
  set_slider(1);
  review->GoTo_Box_number(3);
  EXPECT_EQ(find<QSlider>(QStringLiteral("Slider_play"))->value(), 9);
}

TEST_F(FrameDisplay, live_view_button_names_the_next_action) {
  auto* live = button(QStringLiteral("cmd_live_view"));
  // Before the camera starts the live view is off, and the caption says so from the first moment.
  EXPECT_FALSE(review->live_view());
  EXPECT_EQ(live->text(), QStringLiteral("Live view on"));
  review->set_live_view(true);
  EXPECT_EQ(live->text(), QStringLiteral("Live view off"));
  live->click();
  EXPECT_FALSE(review->live_view());
  EXPECT_EQ(live->text(), QStringLiteral("Live view on"));
  step_clock(299);
  live->click();  // not more than 299 ms after the last accepted click: ignored
  EXPECT_FALSE(review->live_view());
  step_clock();
  live->click();
  EXPECT_TRUE(review->live_view());
}

TEST_F(FrameDisplay, live_view_keeps_the_picture_for_the_live_line_only_while_the_camera_runs) {
  // Live view switched on with the camera stopped shows no live picture: a recording under review
  // keeps its finish strip (and its nose marks). With the camera running the picture is the live one.
  const std::string path = dir.file("live.xw3");
  make_recording(path, {.frames = 4});
  ASSERT_TRUE(open(path));
  review->set_live_view(true);
  click(QStringLiteral("cmd_finish_strip"));
  EXPECT_EQ(prompts->beeps, 0);
  camera_running = true;
  click(QStringLiteral("cmd_finish_strip"));
  EXPECT_EQ(prompts->beeps, 1);
}

TEST_F(FrameDisplay, heat_clock_digits_stay_put_between_live_view_and_review) {
  auto* clock_label = find<QLabel>(QStringLiteral("Label_heat_time"));
  // The right-most column the text reaches, as drawn.
  auto right_edge = [&](const QString& text) {
    clock_label->setText(text);
    const QImage image = clock_label->grab().toImage();
    const QRgb background = image.pixel(0, 0);
    for (int x = image.width() - 1; x >= 0; --x)
      for (int y = 0; y < image.height(); ++y)
        if (image.pixel(x, y) != background) return x;
    return -1;
  };
  const int live = right_edge(QStringLiteral("00:00,00"));  // the live clock after "Start camera"
  const int review = right_edge(QString::fromStdString(Display_Mill_Time(25'000, false)));  // " 00:25,00"
  EXPECT_GT(live, 0);
  EXPECT_EQ(live, review);
  const int width = clock_label->width();
  right_edge(QString::fromStdString(Display_Mill_Time(3'725'000, false)));  // with hours
  EXPECT_EQ(clock_label->width(), width);
}

TEST_F(FrameDisplay, moving_the_slider_without_a_recording_changes_nothing) {
  set_slider(1);
  EXPECT_TRUE(label_text(QStringLiteral("Label_field")).isEmpty());
  EXPECT_EQ(review->heat_elapsed(), 0);
}

}  // namespace
}  // namespace runora::test
