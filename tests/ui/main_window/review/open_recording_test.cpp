// Opening recorded heats: frames or fields by rate, display size, caption, results, failures.
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include <algorithm>
#include <filesystem>

#include "main_window/review/review_picture_box.h"
#include "infra/settings_store.h"
#include "ui/main_window/review/review_fixture.h"
#include "timing/display_mill_time.h"

namespace runora::test {
namespace {

using OpenRecording = ReviewFixture;

// Progressive 50 fps gives one slider position per frame, counted from 1, so 12 frames span 1 to
// 12 and the recording opens on position 1.
TEST_F(OpenRecording, fifty_frames_per_second_is_reviewed_frame_by_frame) {
  const std::string path = dir.file("heat50.xw3");
  make_recording(path, {.width = 160, .height = 120, .frames = 12, .fps = 50});
  ASSERT_TRUE(open(path));
  auto* slider = find<QSlider>(QStringLiteral("Slider_play"));
  EXPECT_FALSE(review->field_display());
  EXPECT_EQ(slider->minimum(), 1);
  EXPECT_EQ(slider->maximum(), 12);
  EXPECT_EQ(slider->value(), 1);
  EXPECT_EQ(label_text(QStringLiteral("Label_read_framesize")), QStringLiteral("160*120"));
  EXPECT_EQ(label_text(QStringLiteral("Label_field")), QStringLiteral("1"));
  EXPECT_EQ(label_text(QStringLiteral("Label_heat_time")), QStringLiteral(" 00:25,00"));  // 25000 + 2 ms
  EXPECT_EQ(window->windowTitle().toStdString(), "Runora_HDMI " + path);
  EXPECT_EQ(label_text(QStringLiteral("Label_event")), QStringLiteral("Spring cup"));
  EXPECT_EQ(label_text(QStringLiteral("Label_heat_num")), QStringLiteral("7"));
  EXPECT_EQ(label_text(QStringLiteral("Label_Heat_name")), QStringLiteral("Final"));
  // Made without an event file, the header keeps the length "000": no "000 m" is shown.
  EXPECT_TRUE(label_text(QStringLiteral("Label_heat_length")).isEmpty());
  EXPECT_EQ(find<QLineEdit>(QStringLiteral("Text_filename"))->text().toStdString(), path);
  EXPECT_TRUE(board->panel()->isVisible());
  EXPECT_TRUE(board->results_window().isVisible());
  EXPECT_EQ(label_text(QStringLiteral("Label_name_1")), QStringLiteral("Dog 1"));
  // The folder of the opened file is remembered with a trailing slash, ready for a file name to be
  // appended.
  EXPECT_EQ(read_setting("Settings", "last_folder", ""), dir.path().string() + "/");
  // The recording's own goal line is the one shown; the settings keep theirs.
  EXPECT_EQ(review->goal_line_text(0), "80,10,80,110");
  EXPECT_EQ(read_setting("Goal_lines", "Goal_line1", ""), "N/A");
  // Shown at its own size when it fits.
  EXPECT_EQ(review->picture_box()->size(), QSize(160, 120));
}

// Interlaced 25 fps doubles the slider range: 6 frames give 12 positions, one per field, each 20
// ms after the one before.
TEST_F(OpenRecording, twenty_five_interlaced_is_reviewed_field_by_field_second_field_20ms_later) {
  const std::string path = dir.file("heat25.xw3");
  make_recording(path, {.width = 160, .height = 120, .frames = 6, .fps = 25, .interlaced = true});
  ASSERT_TRUE(open(path));
  auto* slider = find<QSlider>(QStringLiteral("Slider_play"));
  EXPECT_TRUE(review->field_display());
  EXPECT_EQ(slider->maximum(), 12);
  const QString first = label_text(QStringLiteral("Label_heat_time"));
  set_slider(2);
  // Position 2 is the second field of frame 1, so it lies one field (20 ms) after the first
  // position's 25,002 ms.
  EXPECT_EQ(review->heat_elapsed(), 25'002 + 20);
  set_slider(3);  // frame 2, first field: 40 ms after frame 1
  EXPECT_EQ(review->heat_elapsed(), 25'002 + 40);
  // The time label is formatted the same way as Display_Mill_Time with false, so this compares
  // against its output rather than a fixed string.
  EXPECT_EQ(label_text(QStringLiteral("Label_heat_time")).toStdString(), Display_Mill_Time(25'042, false));
  EXPECT_EQ(label_text(QStringLiteral("Label_field")), QStringLiteral("3"));
  EXPECT_EQ(first.toStdString(), Display_Mill_Time(25'002, false));
}

// A display only 90 pixels high scales the 160*120 picture by 90/120 = 0.75, giving 120*90.
TEST_F(OpenRecording, taller_recording_is_scaled_down_keeping_its_ratio) {
  const std::string path = dir.file("tall.xw3");
  make_recording(path, {.width = 160, .height = 120, .frames = 4});
  available_height = 90;
  ASSERT_TRUE(open(path));
  EXPECT_EQ(review->picture_box()->size(), QSize(120, 90));
  // The base width is the scaled width, not the recording's 160, so a later stretch multiplies
  // 120.
  EXPECT_EQ(review->picture_base_width(), 120);
}

// The recording's goal compensation is subtracted from each frame's elapsed time.
TEST_F(OpenRecording, goal_compensation_of_the_recording_is_taken_off_every_frame) {
  const std::string path = dir.file("comp.xw3");
  make_recording(path, {.frames = 4, .goal_compensation = "200"});
  ASSERT_TRUE(open(path));
  set_slider(4);
  // Position 4 is three 20 ms frames after 25,002, giving 25,062, and the 200 ms compensation
  // brings it to 24,862.
  EXPECT_EQ(review->heat_elapsed(), 25'002 + 60 - 200);
}

TEST_F(OpenRecording, read_only_recording_says_so_in_the_caption) {
  const std::string path = dir.file("ro.xw3");
  make_recording(path, {.frames = 4});
  read_only_path = path;
  // Where the file cannot be made read-only, the test is skipped instead of failing on the
  // caption.
  if (!make_read_only(path)) GTEST_SKIP() << "this file system cannot make a file read-only";
  ASSERT_TRUE(open(path));
  EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral(".xw3(read-only)")));
}

// A file with zero frames makes open return false, leaves no file open and puts the window back to
// its bare caption with the panel hidden.
TEST_F(OpenRecording, recording_without_frames_is_refused_and_closed) {
  const std::string path = dir.file("empty.xw3");
  make_recording(path, {.frames = 0});
  EXPECT_FALSE(open(path));
  EXPECT_TRUE(prompts->saw("No video in this file!"));
  EXPECT_FALSE(recording.File_open());
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Runora_HDMI"));
  EXPECT_FALSE(board->panel()->isVisible());
}

TEST_F(OpenRecording, a_recording_cut_short_opens_with_its_frames_and_says_so_once) {
  const std::string path = dir.file("cut.xw3");
  make_recording(path, {.frames = 12});
  const auto full = std::filesystem::file_size(path);
  std::filesystem::resize_file(path, full - (full - 4096) / 2);  // the header and about half the records
  ASSERT_TRUE(open(path));
  // The frame count comes from the records actually present, which must be at least one and fewer
  // than the 12 the header counts.
  const int in_file = recording.Num_Frames();
  ASSERT_GT(in_file, 0);
  ASSERT_LT(in_file, 12);
  EXPECT_EQ(find<QSlider>(QStringLiteral("Slider_play"))->maximum(), in_file);
  const std::string said = "This recording is incomplete: 12 frames counted, " + std::to_string(in_file) +
                           " in the file.\nThe frames in the file can be reviewed; the rest of the heat is missing.";
  // Counts exact matches of the message among every prompt shown, so a second warning while
  // stepping or on the next open would raise it to 2.
  const auto times_said = [&] {
    return std::count_if(prompts->shown.begin(), prompts->shown.end(), [&](const auto& s) { return s.text == said; });
  };
  EXPECT_EQ(times_said(), 1);
  // Stepping through it says nothing more.
  for (int p = 1; p <= in_file; ++p) set_slider(p);
  EXPECT_EQ(times_said(), 1);
  // A whole recording opens without the message.
  const std::string whole = dir.file("whole.xw3");
  make_recording(whole, {.frames = 4});
  ASSERT_TRUE(open(whole));
  EXPECT_EQ(times_said(), 1);
  // The warning is the only prompt of the whole test: opening the whole file added none.
  EXPECT_EQ(prompts->shown.size(), 1U);
}

TEST_F(OpenRecording, missing_or_foreign_file_is_refused) {
  // A missing path and a 4000-byte file of 'x' both fail with the same message; the list is
  // cleared in between so the second check sees only the second attempt.
  EXPECT_FALSE(open(dir.file("nothing.xw3")));
  EXPECT_TRUE(prompts->saw("File open failed"));
  write_file(dir.file("junk.xw3"), std::string(4000, 'x'));
  prompts->shown.clear();
  EXPECT_FALSE(open(dir.file("junk.xw3")));
  EXPECT_TRUE(prompts->saw("File open failed"));
  EXPECT_FALSE(recording.File_open());
}

// Without a stored last_file the menu item only shows its message; once the setting names a
// recording, the same item opens it.
TEST_F(OpenRecording, open_last_heat_uses_the_last_file_or_says_there_is_none) {
  menu.action(QStringLiteral("item_last_heat"))->trigger();
  EXPECT_TRUE(prompts->saw("No last file found! Try using normal file open."));
  const std::string path = dir.file("last.xw3");
  make_recording(path, {.frames = 4});
  write_setting("Settings", "last_file", path);
  menu.action(QStringLiteral("item_last_heat"))->trigger();
  EXPECT_TRUE(recording.File_open());
  EXPECT_EQ(recording.File_name(), path);
}

// Split mode is switched on first so the close can be seen to switch it off, restoring the button
// caption to "Split".
TEST_F(OpenRecording, close_empties_the_display_and_the_results_and_returns_to_goal_mode) {
  const std::string path = dir.file("close.xw3");
  make_recording(path, {.frames = 4});
  ASSERT_TRUE(open(path));
  click(QStringLiteral("Cmd_Split"));
  EXPECT_TRUE(board->split_mode());
  menu.action(QStringLiteral("item_close_file"))->trigger();
  EXPECT_FALSE(recording.File_open());
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Runora_HDMI"));
  EXPECT_TRUE(label_text(QStringLiteral("Label_read_framesize")).isEmpty());
  EXPECT_TRUE(label_text(QStringLiteral("Label_field")).isEmpty());
  EXPECT_EQ(button(QStringLiteral("Cmd_Split"))->text(), QStringLiteral("Split"));
  EXPECT_TRUE(label_text(QStringLiteral("Label_name_1")).isEmpty());
  EXPECT_TRUE(label_text(QStringLiteral("Label_time_1")).isEmpty());
  // Heat labels keep the closed recording; without an event file a fresh window shows "Test".
  browser->Display_Heat_Data();
  // With no recording and no event file, redisplaying the heat data falls back to "Test" for both
  // the event and the heat name.
  EXPECT_EQ(label_text(QStringLiteral("Label_event")), QStringLiteral("Test"));
  EXPECT_EQ(label_text(QStringLiteral("Label_Heat_name")), QStringLiteral("Test"));
}

// The report lists each box as its number, the dog's name in a 20-character column, then three
// zero-filled fields.
TEST_F(OpenRecording, reports_name_the_file_and_every_box) {
  const std::string path = dir.file("report.xw3");
  make_recording(path, {.frames = 4});
  ASSERT_TRUE(open(path));
  recording.Runo_Dog_name(2, "\xC3\x96land");                               // "Öland": two bytes, one column
  recording.Runo_Dog_name(4, "Caf\xC3\xA9 Au Lait Express Deluxe");         // longer than its column
  const std::string report = browser->file_properties_report();
  EXPECT_NE(report.find("File name = " + path + "\n"), std::string::npos);
  EXPECT_NE(report.find("Image Size: 160*120\n"), std::string::npos);
  EXPECT_NE(report.find("Number of frames/fields = 4/4\n"), std::string::npos);
  EXPECT_NE(report.find("Event/Head number/Heat name Spring cup/7/Final\n"), std::string::npos);
  // "Dog 3" is 5 characters followed by 15 spaces, filling the 20-character name column.
  EXPECT_NE(report.find("3   Dog 3               000000 000000 0000000000\n"), std::string::npos);
  // Names are padded and cut by characters: the times stand in the same column on every line.
  EXPECT_NE(report.find("2   \xC3\x96land               000000 000000 0000000000\n"), std::string::npos);
  // "Café Au Lait Express" is exactly 20 characters (21 bytes), so the cut leaves no space before
  // the first time field.
  EXPECT_NE(report.find("4   Caf\xC3\xA9 Au Lait Express000000 000000 0000000000\n"), std::string::npos) << report;
  // The file properties item shows the report in the Form_debug_text widget, which must exist and
  // be visible.
  menu.action(QStringLiteral("item_file_properties"))->trigger();
  auto* debug = window->findChild<QWidget*>(QStringLiteral("Form_debug_text"));
  ASSERT_NE(debug, nullptr);
  EXPECT_TRUE(debug->isVisible());
  // The xw3 properties item reports through a prompt, so any non-empty text counts as shown.
  menu.action(QStringLiteral("item_xw3_properties"))->trigger();
  EXPECT_FALSE(prompts->last_text().empty());
}

}  // namespace
}  // namespace runora::test
