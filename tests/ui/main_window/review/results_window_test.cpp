// Results window: rows and box colours, renaming, clearing, export, clicks that steer the review.
#include <QLabel>
#include <QMouseEvent>
#include <QSlider>
#include <QTest>

#include "event/form_runo_results.h"
#include "event/paint_box.h"
#include "ui/main_window/review/review_fixture.h"

namespace runora::test {
namespace {

using ResultsWindow = ReviewFixture;

// Samples the pixel three columns in from the right edge and two rows down; for the 40×32 pictures
// below that is (37, 2).
QRgb centre_left(const QImage& image) { return image.pixel(image.width() - 3, 2); }

// Boxes 1 to 5 are each one solid colour at the sample point, box 6 is white with black bands, and
// box numbers outside 1 to 6 give a picture that is transparent at its centre.
TEST(PaintBox, six_box_colours_and_nothing_for_other_boxes) {
  const QSize size(40, 32);
  EXPECT_EQ(centre_left(box_picture(1, size)), qRgb(181, 0, 0));
  EXPECT_EQ(centre_left(box_picture(2, size)), qRgb(64, 116, 202));
  EXPECT_EQ(centre_left(box_picture(3, size)), qRgb(255, 255, 255));
  EXPECT_EQ(centre_left(box_picture(4, size)), qRgb(0, 0, 0));
  EXPECT_EQ(centre_left(box_picture(5, size)), qRgb(231, 177, 27));
  // With a height of 32 the bands cover rows 8 to 16 and 24 to 32, so rows 10 and 30 fall inside
  // them and rows 2 and 20 fall outside.
  const QImage six = box_picture(6, size);
  EXPECT_EQ(six.pixel(38, 2), qRgb(255, 255, 255));
  EXPECT_EQ(six.pixel(38, 10), qRgb(0, 0, 0));   // first band: a quarter to a half
  EXPECT_EQ(six.pixel(38, 20), qRgb(255, 255, 255));
  EXPECT_EQ(six.pixel(38, 30), qRgb(0, 0, 0));   // second band: three quarters to the bottom
  EXPECT_EQ(qAlpha(box_picture(7, size).pixel(20, 16)), 0);
  EXPECT_EQ(qAlpha(box_picture(0, size).pixel(20, 16)), 0);
}

// Opens a 12-frame recording and times four boxes by moving the play slider and clicking the box
// buttons, whose suffixes count from 0. Each slider step is one 20 ms frame at the default 50 fps,
// so positions 4, 8, 2 and 11 read 25,06, 25,14, 25,02 and 25,20. Cmd_Split is clicked before and
// after the click at position 2, so only that click records a split. Box 5's click then sets a
// time, as the ranked rows expect.
class TimedHeat : public ReviewFixture {
 protected:
  void SetUp() override {
    ReviewFixture::SetUp();
    path = dir.file("timed.xw3");
    make_recording(path, {.frames = 12});
    ASSERT_TRUE(open(path));
    set_slider(4);
    click(QStringLiteral("Command_BOX_set_time_2"));  // box 3: 25,06
    set_slider(8);
    click(QStringLiteral("Command_BOX_set_time_0"));  // box 1: 25,14
    click(QStringLiteral("Cmd_Split"));
    set_slider(2);
    click(QStringLiteral("Command_BOX_set_time_0"));  // box 1 split: 25,02
    click(QStringLiteral("Cmd_Split"));
    set_slider(11);
    click(QStringLiteral("Command_BOX_set_time_4"));  // box 5: 25,20
  }
  Form_Runo_Results& results() { return board->results_window(); }
  // Kept so that tests can reopen the file with a separate reader and check what was written.
  std::string path;
};

// Timed boxes are ranked fastest first. Untimed boxes follow with "---" placeholders, and the
// first of them is box 2.
TEST_F(TimedHeat, rows_are_ranked_with_names_times_splits_and_box_pictures) {
  EXPECT_EQ(label_text(QStringLiteral("Label_event_name")), QStringLiteral("Spring cup"));
  EXPECT_EQ(label_text(QStringLiteral("Label_Heat_ID")), QStringLiteral("7"));
  EXPECT_EQ(label_text(QStringLiteral("Label_heat_started")), QStringLiteral("Started at: 2024-05-01 14:00:00"));
  // Hidden because nothing here supplies a box delay; the closing test below shows one.
  EXPECT_FALSE(find<QLabel>(QStringLiteral("Label_box_delay"))->isVisible());
  const char* expected[][4] = {{"1", "Dog 3", "25,06", "00,00"},
                               {"2", "Dog 1", "25,14", "25,02"},
                               {"3", "Dog 5", "25,20", "00,00"},
                               {"---", "Dog 2", "---,---", "---,---"}};
  for (int r = 0; r < 4; ++r) {
    const QString n = QString::number(r + 1);
    SCOPED_TRACE(r);
    EXPECT_EQ(label_text(QStringLiteral("Label_rank_") + n), QString::fromLatin1(expected[r][0]));
    EXPECT_EQ(label_text(QStringLiteral("Label_name_") + n), QString::fromLatin1(expected[r][1]));
    EXPECT_EQ(label_text(QStringLiteral("Label_time_") + n), QString::fromLatin1(expected[r][2]));
    EXPECT_EQ(label_text(QStringLiteral("Label_Split_") + n), QString::fromLatin1(expected[r][3]));
  }
  // Lengths behind the dog in front, from the time difference.
  EXPECT_EQ(label_text(QStringLiteral("Label_margin_1")), QString());
  // 25,14 − 25,06 = 0,08 s, shown as one length.
  EXPECT_EQ(label_text(QStringLiteral("Label_margin_2")), QStringLiteral("1"));
  // 25,20 − 25,14 = 0,06 s, shown as three quarters.
  EXPECT_EQ(label_text(QStringLiteral("Label_margin_3")), QString::fromUtf8("\u00BE"));
  EXPECT_EQ(label_text(QStringLiteral("Label_margin_4")), QString()) << "no time, no margin";
  // Pictures follow the ranked order, not the box number: row 1 holds box 3 and row 2 holds box 1,
  // in the colours the PaintBox test checks.
  const QImage first_box = find<QLabel>(QStringLiteral("Picture_box_1"))->pixmap().toImage();
  EXPECT_EQ(first_box.pixel(first_box.width() - 3, 2), qRgb(255, 255, 255));  // box 3 is white
  const QImage second_box = find<QLabel>(QStringLiteral("Picture_box_2"))->pixmap().toImage();
  EXPECT_EQ(second_box.pixel(second_box.width() - 3, 2), qRgb(181, 0, 0));  // box 1 dark red
}

TEST_F(TimedHeat, heading_words_stand_over_the_columns_they_name) {
  // Showing the window and running pending events lets its layout place the labels before their
  // positions are compared.
  results().show();
  QCoreApplication::processEvents();
  const struct {
    const char* heading;
    const char* column;
  } pairs[] = {{"Label_header_rank", "Label_rank_1"},
               {"Label_header_dog", "Picture_box_1"},
               {"Label_header_name", "Label_name_1"},
               {"Label_header_time", "Label_time_1"},
               {"Label_header_split", "Label_Split_6"}};
  for (const auto& p : pairs) {
    SCOPED_TRACE(p.heading);
    const QLabel* heading = find<QLabel>(QString::fromLatin1(p.heading));
    const QLabel* cell = find<QLabel>(QString::fromLatin1(p.column));
    ASSERT_NE(heading, nullptr);
    ASSERT_NE(cell, nullptr);
    // Left edges are compared in the results window's own coordinates, so each heading must share
    // its column's x exactly.
    EXPECT_EQ(heading->mapTo(&results(), QPoint(0, 0)).x(), cell->mapTo(&results(), QPoint(0, 0)).x());
    EXPECT_LT(heading->mapTo(&results(), QPoint(0, 0)).y(), cell->mapTo(&results(), QPoint(0, 0)).y());
  }
  EXPECT_EQ(label_text(QStringLiteral("Label_header_time")), QStringLiteral("Time"));
}

TEST_F(TimedHeat, closing_the_recording_leaves_empty_rows_not_zero_times) {
  // A box delay on show, as the settings give it, so that its label is there to be cleared.
  ResultsHeading heading{"Spring cup", "7", "Final", "2024-05-01 14:00:00", 120};
  // Redisplays the current rows under a heading whose last field, 120, is a box delay, so the
  // delay label becomes visible.
  results().show_rows(heading, results().rows());
  ASSERT_TRUE(find<QLabel>(QStringLiteral("Label_box_delay"))->isVisible());
  // Closes the recording through the menu action, the same path the operator takes.
  menu.action(QStringLiteral("item_close_file"))->trigger();
  EXPECT_TRUE(label_text(QStringLiteral("Label_heat_started")).isEmpty());
  EXPECT_FALSE(find<QLabel>(QStringLiteral("Label_box_delay"))->isVisible());
  for (int r = 1; r <= 6; ++r) {
    const QString n = QString::number(r);
    SCOPED_TRACE(r);
    EXPECT_TRUE(label_text(QStringLiteral("Label_rank_") + n).isEmpty());
    EXPECT_TRUE(label_text(QStringLiteral("Label_name_") + n).isEmpty());
    EXPECT_TRUE(label_text(QStringLiteral("Label_time_") + n).isEmpty());
    EXPECT_TRUE(label_text(QStringLiteral("Label_Split_") + n).isEmpty());
    // No box colours of the last heat's order.
    const QImage box = find<QLabel>(QStringLiteral("Picture_box_") + n)->pixmap().toImage();
    // Transparent at the centre, like the picture given for an out-of-range box.
    EXPECT_EQ(qAlpha(box.pixel(box.width() / 2, box.height() / 2)), 0);
  }
  // Export has nothing to list.
  EXPECT_EQ(results().Export_to_Clipboard(), "Heat\r\n");
}

// Export is tab-separated, with CRLF line ends. The heading line is "Heat" followed by the heat
// ID, and each row lists rank, name, time, then the split and the margin only when they are
// present.
TEST_F(TimedHeat, export_lists_named_rows_with_split_only_where_set) {
  const std::string text = results().Export_to_Clipboard();
  EXPECT_EQ(text.substr(0, 13), "Heat7\r\n1\tDog ");
  // The margin behind the dog in front comes last: a length at 0,08 s, three quarters at 0,06 s.
  EXPECT_NE(text.find("1\tDog 3\t25,06\r\n"), std::string::npos);
  EXPECT_NE(text.find("2\tDog 1\t25,14\t25,02\t1\r\n"), std::string::npos);
  EXPECT_NE(text.find("3\tDog 5\t25,20\t\u00BE\r\n"), std::string::npos);
  // An untimed row keeps the placeholders for both its time and its split.
  EXPECT_NE(text.find("---\tDog 2\t---,---\t---,---\r\n"), std::string::npos);
  // The text is also shown through the prompter under this title.
  EXPECT_EQ(prompts->shown.back().title, "Runora results export");
  EXPECT_EQ(prompts->last_text(), text);
}

// A right click on a name asks for a new one. Row 2 holds box 1, so the name must be stored for
// box 1, not box 2.
TEST_F(TimedHeat, renaming_a_dog_stores_it_for_that_box_on_disk) {
  prompts->inputs.push_back(std::string("Speedy"));
  QLabel* name = find<QLabel>(QStringLiteral("Label_name_2"));  // Dog 1 in row 2
  QTest::mouseClick(name, Qt::RightButton);
  EXPECT_EQ(prompts->shown.back().text, "Change dog name");
  EXPECT_EQ(label_text(QStringLiteral("Label_name_2")), QStringLiteral("Speedy"));
  // A separate reader proves that the name reached the file, not only the label.
  cls_VideoFile_handler reader;
  ASSERT_TRUE(reader.Open_File(path));
  EXPECT_EQ(reader.Runo_Dog_name(1), "Speedy");
  reader.Close_File();
}

// Only Ł and Ś lie outside Latin-1, and the refusal quotes each of them in a comma-separated list.
TEST_F(TimedHeat, a_name_outside_latin1_is_refused_naming_the_characters_and_nothing_changes) {
  prompts->inputs.push_back(std::string("Łucja Śmigła"));
  QTest::mouseClick(find<QLabel>(QStringLiteral("Label_name_2")), Qt::RightButton);
  EXPECT_NE(prompts->last_text().find("\"Ł\", \"Ś\""), std::string::npos) << prompts->last_text();
  EXPECT_EQ(label_text(QStringLiteral("Label_name_2")), QStringLiteral("Dog 1"));
  cls_VideoFile_handler reader;
  ASSERT_TRUE(reader.Open_File(path));
  EXPECT_EQ(reader.Runo_Dog_name(1), "Dog 1");
  reader.Close_File();
}

// Three answers are queued in order: a new event name, an empty heat name, and a cancelled answer
// for the middle click. The heat name must still read Final afterwards.
TEST_F(TimedHeat, renaming_event_and_heat_and_an_empty_answer_keeps_the_name) {
  prompts->inputs.push_back(std::string("Autumn cup"));
  prompts->inputs.push_back(std::string());
  prompts->inputs.push_back(std::nullopt);
  QTest::mouseClick(find<QLabel>(QStringLiteral("Label_event_name")), Qt::RightButton);
  QTest::mouseClick(find<QLabel>(QStringLiteral("Label_Heat_name")), Qt::RightButton);
  QTest::mouseClick(find<QLabel>(QStringLiteral("Label_Heat_name")), Qt::MiddleButton);
  EXPECT_EQ(label_text(QStringLiteral("Label_event_name")), QStringLiteral("Autumn cup"));
  EXPECT_EQ(label_text(QStringLiteral("Label_Heat_name")), QStringLiteral("Final"));
  // The main window's heat labels follow the rename at once.
  EXPECT_EQ(label_text(QStringLiteral("Label_event")), QStringLiteral("Autumn cup"));
  cls_VideoFile_handler reader;
  ASSERT_TRUE(reader.Open_File(path));
  EXPECT_EQ(reader.Runo_event(), "Autumn cup");
  EXPECT_EQ(reader.Runo_Heat_Name(), "Final");
  reader.Close_File();
}

// Cancel leaves the times as they are. Ok clears every box's time, split and frame in the file.
TEST_F(TimedHeat, clear_all_results_asks_first_and_only_ok_clears) {
  prompts->answers.push_back(Answer::Cancel);
  results().item_clear_results_Click();
  EXPECT_EQ(prompts->shown.back().text, "Clearing all results, are you sure?");
  EXPECT_EQ(prompts->shown.back().title, "Runora clearing results");
  EXPECT_EQ(label_text(QStringLiteral("Label_time_1")), QStringLiteral("25,06"));
  prompts->answers.push_back(Answer::Ok);
  results().item_clear_results_Click();
  EXPECT_EQ(label_text(QStringLiteral("Label_time_1")), QStringLiteral("---,---"));
  cls_VideoFile_handler reader;
  ASSERT_TRUE(reader.Open_File(path));
  for (std::int16_t box = 1; box <= 6; ++box) {
    EXPECT_EQ(reader.Runo_Heat_time(box, false), 0);
    EXPECT_EQ(reader.Runo_Heat_time(box, true), 0);
    EXPECT_EQ(reader.Runo_heat_frame(box), 0);
  }
  reader.Close_File();
}

// Clicking a row's rank, box picture or split moves the slider to that frame. Row 1 is box 3
// (position 4), row 3 is box 5 (position 11), and row 2's split was set at position 2.
TEST_F(TimedHeat, clicks_on_rank_box_and_split_move_the_review) {
  auto* slider = find<QSlider>(QStringLiteral("Slider_play"));
  QTest::mouseClick(find<QLabel>(QStringLiteral("Label_rank_1")), Qt::LeftButton);
  EXPECT_EQ(slider->value(), 4);
  QTest::mouseClick(find<QLabel>(QStringLiteral("Picture_box_3")), Qt::LeftButton);
  EXPECT_EQ(slider->value(), 11);
  QTest::mouseClick(find<QLabel>(QStringLiteral("Label_Split_2")), Qt::LeftButton);
  EXPECT_EQ(slider->value(), 2);
  const int beeps = prompts->beeps;
  // Row 1 has no split, so the click beeps and leaves the slider where it was.
  QTest::mouseClick(find<QLabel>(QStringLiteral("Label_Split_1")), Qt::LeftButton);  // no split
  EXPECT_EQ(prompts->beeps, beeps + 1);
  EXPECT_EQ(slider->value(), 2);
}

TEST_F(TimedHeat, renaming_a_read_only_recording_is_refused) {
  board->results_window();
  // Closes the fixture's copy so the file can be locked and then reopened read-only.
  recording.Close_File();
  // TearDown makes this path writable again.
  read_only_path = path;
  if (!make_read_only(path)) GTEST_SKIP() << "this file system cannot make a file read-only";
  ASSERT_TRUE(open(path));
  prompts->inputs.push_back(std::string("Speedy"));
  QTest::mouseClick(find<QLabel>(QStringLiteral("Label_name_1")), Qt::RightButton);
  EXPECT_TRUE(prompts->saw("File is Read Only!\nThis file can't be changed"));
  // The queued name is still unread, so the refusal comes before the name prompt.
  EXPECT_EQ(prompts->inputs.size(), 1u);
  EXPECT_EQ(label_text(QStringLiteral("Label_name_1")), QStringLiteral("Dog 3"));
}

}  // namespace
}  // namespace runora::test
