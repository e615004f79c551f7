// Box buttons and toggles: what a click stores, in the file at once, and how the buttons show it.
#include <QMenu>
#include <QPushButton>

#include "ui/main_window/review/review_fixture.h"
#include "timing/time_codes.h"

namespace runora::test {
namespace {

using BoxButtons = ReviewFixture;

// The header as a fresh reader finds it on disk.
struct OnDisk {
  // Opens a separate reader on the file, so the checks see what the click wrote to disk rather
  // than the board's in-memory header; the destructor closes it again.
  explicit OnDisk(const std::string& path) { EXPECT_TRUE(reader.Open_File(path)); }
  ~OnDisk() { reader.Close_File(); }
  cls_VideoFile_handler reader;
};

TEST_F(BoxButtons, a_box_click_writes_time_frame_and_click_time_to_the_file_at_once) {
  const std::string path = dir.file("click.xw3");
  make_recording(path, {.frames = 12});
  ASSERT_TRUE(open(path));
  set_slider(5);
  // A fixed clock value, so the stored click time can be compared exactly.
  clock.mill = 7'000'000;
  click(QStringLiteral("Command_BOX_set_time_2"));
  OnDisk disk(path);
  // Buttons count from 0 and boxes from 1: button 2 stores box 3, and box 1 stays at 0.
  EXPECT_EQ(disk.reader.Runo_Heat_time(3, false), 25'082);
  EXPECT_EQ(disk.reader.Runo_heat_frame(3), 5);
  EXPECT_EQ(disk.reader.Runo_Heat_Click_Time(3), 7'000'000);
  EXPECT_FALSE(disk.reader.Runo_dead_heat(3));
  EXPECT_EQ(disk.reader.Runo_Heat_time(1, false), 0);
  // A box that holds a goal time is painted cyan; an untimed box keeps an empty style sheet.
  EXPECT_EQ(button(QStringLiteral("Command_BOX_set_time_2"))->styleSheet(),
            QStringLiteral("background-color: rgb(192, 255, 255);"));
  EXPECT_TRUE(button(QStringLiteral("Command_BOX_set_time_0"))->styleSheet().isEmpty());
  // Row 1 of the result list shows the only timed dog, box 3, with its time in hundredths and a
  // comma.
  EXPECT_EQ(label_text(QStringLiteral("Label_name_1")), QStringLiteral("Dog 3"));
  EXPECT_EQ(label_text(QStringLiteral("Label_time_1")), QStringLiteral("25,08"));
}

struct ToggleCase {
  const char* name;
  std::vector<const char*> before;  // buttons clicked before the box click
  // The indices 0, 1 and 2 match the captions DSQ, DNF and No Rnk in the test below.
  int kind_item;                    // -1: no kind chosen; else index into Menu_notime's items
  std::int32_t goal;                // stored goal time (time 25082 at slider 5)
  bool dead_heat;
};

TEST_F(BoxButtons, toggles_arm_the_next_goal_click_and_are_then_disarmed) {
  const ToggleCase cases[] = {
      {"plain", {}, -1, 25'082, false},
      {"plus hundredth", {"Cmd_add_hundredth"}, -1, 25'092, false},
      {"plus hundredth twice is off", {"Cmd_add_hundredth", "Cmd_add_hundredth"}, -1, 25'082, false},
      {"dead heat", {"Cmd_DeadHeat"}, -1, 25'082, true},
      {"no time without kind", {"Cmd_Notime"}, -1, time_code::no_rank, false},
      {"DSQ", {"Cmd_Notime"}, 0, time_code::disqualified, false},
      {"DNF", {"Cmd_Notime"}, 1, time_code::did_not_finish, false},
      {"No Rnk", {"Cmd_Notime"}, 2, time_code::no_rank, false},
  };
  const char* captions[] = {"DSQ", "DNF", "No Rnk"};
  int n = 0;
  for (const ToggleCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new file for each case, so a time stored by an earlier case cannot carry over.
    const std::string path = dir.file("toggle" + std::to_string(n++) + ".xw3");
    make_recording(path, {.frames = 12});
    ASSERT_TRUE(open(path));
    set_slider(5);
    for (const char* b : c.before) click(QString::fromLatin1(b));
    if (c.kind_item >= 0) {
      // Choosing a kind from the menu also renames the No time button to that kind's caption.
      board->notime_menu()->actions().at(c.kind_item)->trigger();
      EXPECT_EQ(button(QStringLiteral("Cmd_Notime"))->text(), QString::fromLatin1(captions[c.kind_item]));
    }
    click(QStringLiteral("Command_BOX_set_time_0"));
    // After a goal click every toggle is disarmed and the hundredth button is no longer painted.
    EXPECT_FALSE(board->add_hundredth_armed());
    EXPECT_FALSE(board->arming().dead_heat);
    EXPECT_FALSE(board->arming().no_time);
    EXPECT_TRUE(button(QStringLiteral("Cmd_add_hundredth"))->styleSheet().isEmpty());
    OnDisk disk(path);
    EXPECT_EQ(disk.reader.Runo_Heat_time(1, false), c.goal);
    EXPECT_EQ(disk.reader.Runo_dead_heat(1), c.dead_heat);
  }
}

TEST_F(BoxButtons, armed_toggle_is_painted_yellow) {
  click(QStringLiteral("Cmd_DeadHeat"));
  EXPECT_EQ(button(QStringLiteral("Cmd_DeadHeat"))->styleSheet(), QStringLiteral("background-color: rgb(255, 255, 0);"));
  click(QStringLiteral("Cmd_DeadHeat"));
  EXPECT_TRUE(button(QStringLiteral("Cmd_DeadHeat"))->styleSheet().isEmpty());
}

TEST_F(BoxButtons, split_mode_sets_split_times_and_leaves_goal_toggles_armed) {
  const std::string path = dir.file("split.xw3");
  make_recording(path, {.frames = 12});
  ASSERT_TRUE(open(path));
  set_slider(3);
  click(QStringLiteral("Command_BOX_set_time_1"));  // goal time for box 2
  click(QStringLiteral("Cmd_Split"));
  EXPECT_TRUE(board->split_mode());
  EXPECT_EQ(button(QStringLiteral("Cmd_Split"))->text(), QStringLiteral("Goal"));
  EXPECT_EQ(board->panel()->title(), QStringLiteral("Set Split times"));
  EXPECT_FALSE(button(QStringLiteral("Cmd_DeadHeat"))->isVisible());
  EXPECT_FALSE(button(QStringLiteral("Cmd_Notime"))->isVisible());
  // In split mode box 2 has no split yet: not painted.
  EXPECT_TRUE(button(QStringLiteral("Command_BOX_set_time_1"))->styleSheet().isEmpty());
  // The split is clicked on a later frame with the hundredth armed: 25122 plus 10 gives 25132,
  // shown as 25,13. The goal time and goal frame from slider 3 are left as they were.
  set_slider(7);
  click(QStringLiteral("Cmd_add_hundredth"));
  click(QStringLiteral("Command_BOX_set_time_1"));
  OnDisk disk(path);
  EXPECT_EQ(disk.reader.Runo_Heat_time(2, false), 25'042);
  EXPECT_EQ(disk.reader.Runo_Heat_time(2, true), 25'122 + 10);
  EXPECT_EQ(disk.reader.Runo_split_frame(2), 7);
  EXPECT_EQ(disk.reader.Runo_heat_frame(2), 3);
  EXPECT_EQ(label_text(QStringLiteral("Label_Split_1")), QStringLiteral("25,13"));
  // Back to goal mode; a newly opened recording always starts in goal mode too.
  click(QStringLiteral("Cmd_Split"));
  EXPECT_FALSE(board->split_mode());
  // Split mode is turned on again before reopening, to show that opening a recording puts the
  // board back in goal mode.
  click(QStringLiteral("Cmd_Split"));
  ASSERT_TRUE(open(path));
  EXPECT_FALSE(board->split_mode());
  EXPECT_EQ(board->panel()->title(), QStringLiteral("Set Goal times"));
}

TEST_F(BoxButtons, read_only_recording_refuses_times_and_clearing) {
  const std::string path = dir.file("ro.xw3");
  make_recording(path, {.frames = 6});
  // Before the file is made read-only, its path is handed to the fixture as read_only_path.
  read_only_path = path;
  if (!make_read_only(path)) GTEST_SKIP() << "this file system cannot make a file read-only";
  ASSERT_TRUE(open(path));
  // The file's bytes before the attempts; they must be unchanged after both the click and the
  // clear.
  const std::string before = read_file(path);
  click(QStringLiteral("Command_BOX_set_time_0"));
  EXPECT_TRUE(prompts->saw("File is read only!"));
  // The prompts are cleared so the second check can only pass on a prompt raised by
  // Clear_all_Results.
  prompts->shown.clear();
  board->Clear_all_Results();
  EXPECT_TRUE(prompts->saw("File is read only!"));
  EXPECT_EQ(read_file(path), before);
}

TEST_F(BoxButtons, click_without_an_open_recording_stores_nothing) {
  click(QStringLiteral("Command_BOX_set_time_0"));
  // With no recording open, the click only beeps once and stores nothing.
  EXPECT_EQ(prompts->beeps, 1);
  EXPECT_FALSE(recording.File_open());
}

TEST_F(BoxButtons, dead_heat_shares_the_rank_and_the_next_dog_skips_one) {
  const std::string path = dir.file("dh.xw3");
  make_recording(path, {.frames = 12});
  ASSERT_TRUE(open(path));
  set_slider(4);
  // Box 5 on frame 4, box 2 on frame 6, box 4 on frame 6 as a dead heat with box 2, then box 1 on
  // frame 9. The ranks come out 1, 2, 2 and 4: box 1 skips rank 3. Box 3 has no time, so row 5
  // shows "---".
  click(QStringLiteral("Command_BOX_set_time_4"));  // box 5 first
  set_slider(6);
  click(QStringLiteral("Command_BOX_set_time_1"));  // box 2 second
  click(QStringLiteral("Cmd_DeadHeat"));
  click(QStringLiteral("Command_BOX_set_time_3"));  // box 4 same frame, dead heat with box 2
  set_slider(9);
  click(QStringLiteral("Command_BOX_set_time_0"));
  const QString ranks[] = {label_text(QStringLiteral("Label_rank_1")), label_text(QStringLiteral("Label_rank_2")),
                           label_text(QStringLiteral("Label_rank_3")), label_text(QStringLiteral("Label_rank_4")),
                           label_text(QStringLiteral("Label_rank_5"))};
  EXPECT_EQ(ranks[0], QStringLiteral("1"));
  EXPECT_EQ(ranks[1], QStringLiteral("2"));
  EXPECT_EQ(ranks[2], QStringLiteral("2"));
  EXPECT_EQ(ranks[3], QStringLiteral("4"));
  EXPECT_EQ(ranks[4], QStringLiteral("---"));
  // Row 3 holds box 4, the box clicked with the dead heat armed; only its row shows the dead-heat
  // circle.
  EXPECT_EQ(label_text(QStringLiteral("Label_name_3")), QStringLiteral("Dog 4"));
  EXPECT_TRUE(find<QWidget>(QStringLiteral("Shape_dead_circle_3"))->isVisible());
  EXPECT_FALSE(find<QWidget>(QStringLiteral("Shape_dead_circle_2"))->isVisible());
}

}  // namespace
}  // namespace runora::test
