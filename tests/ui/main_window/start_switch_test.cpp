// The start switch and lamp on a board the test plays: the version check, attach and detach, what
// every input sets off, the 999 ms rule, the lamp output and the control box.
#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "main_window/start_switch/control_box.h"
#include "main_window/start_switch/led_picture.h"
#include "main_window/start_switch/lamp_picture.h"
#include "main_window/start_switch/start_switch.h"
#include "main_window/start_switch/switch_picture.h"
#include "board/board_library.h"
#include "board/fake_board_object.h"
#include "infra/program_globals.h"
#include "platform/clock.h"
#include "platform/scripted_prompter.h"

namespace runora {
namespace {

// Fixture wiring a StartSwitch to a ControlBox, a status label and a board library whose only
// backend builds fake boards; each of the four actions only bumps a counter, so a test reads what
// an input set off from starts, capture_starts, capture_ends and error_stops.
class StartSwitchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    install_prompter(prompts);
    // 50000 against a start of 49000 puts the clock 1000 ms after start-up, the first instant at
    // which changes_within_999_ms_of_start_up_are_dropped sees an input acted on, so the other
    // tests' changes are not dropped.
    clock.mill = 50000;
    install_test_clock(&clock);
    globals().program_start_mill = 49000;
    // The factory reads version when it builds a board, not when the backend is added, so a change
    // to version reaches only boards made afterwards; last keeps a raw pointer while ownership
    // passes to the caller.
    library.add_backend({"fake", [] { return true; }, [this] {
                           auto board = std::make_unique<FakeBoardObject>();
                           board->set_version(version);
                           last = board.get();
                           return std::unique_ptr<BoardObject>(std::move(board));
                         }});
    // Only "fake" is registered; tests that choose "missing" take the path where no backend
    // exists.
    library.choose("fake");
    box = std::make_unique<ControlBox>();
    // The actions in order: start, capture start, capture end, error stop.
    sw = std::make_unique<StartSwitch>(*box, &status, library,
                                       StartSwitchActions{[this] { ++starts; }, [this] { ++capture_starts; },
                                                          [this] { ++capture_ends; }, [this] { ++error_stops; }});
  }
  void TearDown() override {
    // The switch is destroyed first, while the clock and prompter it was built with are still
    // installed.
    sw.reset();
    install_test_clock(nullptr);
    install_prompter(nullptr);
  }
  // Returns whichever board the factory made last; last is dereferenced unchecked, so open_board
  // must have built a board through the factory.
  FakeBoardObject& opened_board() {
    sw->Check_For_Phidget();
    sw->open_board();
    return *last;
  }

  TestClock clock;
  std::shared_ptr<ScriptedPrompter> prompts = std::make_shared<ScriptedPrompter>();
  BoardLibrary library;
  // Begins with kBoardLibraryVersionTexts, which the first check in version_check_needs_both_texts
  // accepts.
  std::string version = std::string(kBoardLibraryVersionTexts) + " - test";
  FakeBoardObject* last = nullptr;
  // Receives the same attach and driver text as Label_attached.
  QLabel status;
  std::unique_ptr<ControlBox> box;
  std::unique_ptr<StartSwitch> sw;
  int starts = 0, capture_starts = 0, capture_ends = 0, error_stops = 0;
};

TEST_F(StartSwitchTest, version_check_needs_both_texts) {
  EXPECT_TRUE(sw->Verify_Phidgets());
  // The false result depends on Verify_Phidgets getting a new board from the factory, since the
  // factory reads version only when it builds one.
  version = "Phidget COM Library 2.1.8 only";
  EXPECT_FALSE(sw->Verify_Phidgets());
  EXPECT_EQ(prompts->last_text(),
            "Wrong Phidget versions found!\nThis Runora version needs version 2.1.8!\nFound version:\n"
            "Phidget COM Library 2.1.8 only");
  // "missing" was never added, so there is no backend and the check fails; no prompt text is
  // checked on this path.
  library.choose("missing");
  EXPECT_FALSE(sw->Verify_Phidgets());
}

// One row of the input table: the input that changes, the state it goes to, the state of arming
// input 1, the action counts expected afterwards and the fills expected on Shape_start and
// Shape_capture.
struct InputCase {
  int index;
  bool new_state;
  bool armed;
  int starts, capture_starts, capture_ends;
  const char* start_fill;    // Shape_start afterwards
  const char* capture_fill;  // Shape_capture fill set by the event itself ("" when left alone)
};

TEST_F(StartSwitchTest, every_input_does_what_it_is_wired_for) {
  const InputCase cases[] = {
      {0, true, true, 1, 0, 0, "#000000", ""},   // remote contact closing while armed starts
      {0, false, true, 1, 0, 0, "#000000", ""},  // ... and so does its opening
      {0, true, false, 0, 0, 0, "#000000", ""},  // not armed: only the lamp
      {2, true, false, 1, 0, 0, "#ffff00", ""},  // the start switch needs no arming
      {2, false, false, 0, 0, 0, "#000000", ""},
      {3, true, false, 0, 1, 0, "#000000", "#ff0000"},
      {3, false, false, 0, 0, 1, "#000000", "#000000"},
      {5, true, false, 0, 1, 0, "#000000", "#ff0000"},
      {4, true, false, 0, 1, 0, "#000000", ""},  // split contact: capture, shape untouched by the event
      {4, false, false, 0, 0, 1, "#000000", ""},
      {1, true, false, 0, 0, 0, "#000000", ""},  // arming switch: display only
  };
  for (const InputCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "input " << c.index << " -> " << c.new_state << " armed " << c.armed);
    FakeBoardObject& board = opened_board();
    board.attach();
    // Setting input 1 quietly fixes the arming state without an input-change event, so only the
    // change at the end of the case is counted.
    board.set_input_quietly(1, c.armed);
    // For a falling edge the input is first set high quietly, so the change to false is a real
    // change.
    if (!c.new_state) board.set_input_quietly(c.index, true);
    // Painting Shape_start black first means any other fill afterwards came from this event: {2,
    // true} leaves "#ffff00", while {2, false} leaves "#000000".
    ControlBox::fill(box->Shape_start, Qt::black);
    // error_stops is neither reset nor checked in this test.
    starts = capture_starts = capture_ends = 0;
    board.change_input(c.index, c.new_state);
    EXPECT_EQ(starts, c.starts);
    EXPECT_EQ(capture_starts, c.capture_starts);
    EXPECT_EQ(capture_ends, c.capture_ends);
    EXPECT_EQ(ControlBox::fill_of(box->Shape_start).name().toStdString(), c.start_fill);
    // An empty capture_fill skips the check, since the event leaves Shape_capture alone and its
    // fill may be left over from an earlier case.
    if (*c.capture_fill != '\0') {
      EXPECT_EQ(ControlBox::fill_of(box->Shape_capture).name().toStdString(), c.capture_fill);
    }
    // The lamp follows the remote contact.
    EXPECT_EQ(board.output_state(0), board.input_state(0));
  }
}

// At 999 ms after program_start_mill the close is ignored; the open that follows, also at 999 ms,
// puts input 2 back to false, so the close at 1000 ms is a real change and counts once.
TEST_F(StartSwitchTest, changes_within_999_ms_of_start_up_are_dropped) {
  FakeBoardObject& board = opened_board();
  board.attach();
  clock.mill = globals().program_start_mill + 999;
  board.change_input(2, true);
  EXPECT_EQ(starts, 0);
  board.change_input(2, false);
  clock.mill = globals().program_start_mill + 1000;
  board.change_input(2, true);
  EXPECT_EQ(starts, 1);
}

// open_board opens the board with 0; the serial set before attach shows in both labels, and after
// detach board_serial still reports "777" while the box and its heat button are disabled.
TEST_F(StartSwitchTest, attach_detach_and_the_control_box) {
  FakeBoardObject& board = opened_board();
  EXPECT_TRUE(board.opened());
  EXPECT_EQ(board.opened_with(), 0);
  board.set_serial(777);
  board.attach();
  EXPECT_TRUE(sw->present());
  EXPECT_EQ(sw->board_serial(), "777");
  EXPECT_EQ(box->Label_attached->text(), QStringLiteral("Attached, serial = 777"));
  EXPECT_EQ(status.text(), QStringLiteral("Attached, serial = 777"));
  EXPECT_TRUE(box->Command_start_heat->isEnabled());
  EXPECT_EQ(box->Label_RM->text(), QStringLiteral("RM open"));
  EXPECT_EQ(box->Label_remote_start->text(), QStringLiteral("Start not armed!"));
  EXPECT_FALSE(box->Picture_armed_switch->armed());

  // Input 1 is the arming switch, input 0 the remote contact that lights Picture_LED, and input 4
  // the split contact.
  board.change_input(1, true);
  EXPECT_EQ(box->Label_remote_start->text(), QStringLiteral("Start armed!"));
  EXPECT_TRUE(box->Picture_armed_switch->armed());
  board.change_input(0, true);
  EXPECT_EQ(box->Label_RM->text(), QStringLiteral("RM closed"));
  EXPECT_TRUE(box->Picture_LED->lit());
  board.change_input(4, true);  // split lamp red, refresh completes
  EXPECT_EQ(box->Shape_camera_3->property("fill").value<QColor>(), QColor(255, 0, 0));
  EXPECT_EQ(box->Shape_camera_2->property("fill").value<QColor>(), QColor(0, 255, 0));

  board.detach();
  EXPECT_FALSE(sw->present());
  EXPECT_FALSE(box->Command_start_heat->isEnabled());
  EXPECT_FALSE(box->isEnabled());
  EXPECT_EQ(box->Label_attached->text(), QStringLiteral("Not attached"));
  EXPECT_EQ(sw->board_serial(), "777");
}

// The rim is the lamp grown 3 px on each side for its pen; every pixel in the columns left of
// goal_lamp.left() - 3 that lies outside the rim and differs from the panel colour counts as
// spilled, checked for both the "Closed" and the "Open" word.
TEST_F(StartSwitchTest, remote_lamp_word_stays_inside_the_lamp) {
  FakeBoardObject& board = opened_board();
  board.attach();
  const QRect lamp = box->Shape_RM_open->geometry();
  const QRect goal_lamp = box->Shape_camera_2->geometry();
  // The panel left of the goal lamp, but for the remote lamp and the rim its pen draws, is bare.
  const QRect rim = lamp.adjusted(-3, -3, 3, 3);
  // Pixel (0, 0) is taken as bare panel.
  const QColor panel = box->Picture_lamps->colour_at(QPoint(0, 0));
  for (const bool closed : {true, false}) {
    SCOPED_TRACE(closed ? "Closed" : "Open");
    board.change_input(0, closed);
    ASSERT_EQ(box->Picture_lamps->last_word(), closed ? QStringLiteral("Closed") : QStringLiteral("Open"));
    int spilled = 0;
    for (int x = 0; x < goal_lamp.left() - 3; ++x)
      for (int y = 0; y < box->Picture_lamps->height(); ++y)
        if (!rim.contains(x, y) && box->Picture_lamps->colour_at(QPoint(x, y)) != panel) ++spilled;
    EXPECT_EQ(spilled, 0);
  }
}

TEST_F(StartSwitchTest, lamp_by_hand_and_blink) {
  FakeBoardObject& board = opened_board();
  board.attach();
  // Pressing on the LED picture drives output 0 on and releasing drives it off.
  sw->Picture_LED_MouseDown();
  EXPECT_TRUE(board.output_state(0));
  sw->Picture_LED_MouseUp();
  EXPECT_FALSE(board.output_state(0));

  // Blink must make exactly two writes, output 0 on and then off, and move the test clock on by at
  // least 2000 ms.
  const std::int32_t before = clock.mill;
  const std::size_t writes = board.output_writes().size();
  sw->item_Blink_LED_Click();
  ASSERT_EQ(board.output_writes().size(), writes + 2);
  EXPECT_EQ(board.output_writes()[writes], std::make_pair(0, true));
  EXPECT_EQ(board.output_writes()[writes + 1], std::make_pair(0, false));
  EXPECT_GE(mill_diff(clock.mill, before), 2000);
}

TEST_F(StartSwitchTest, a_failing_input_change_stops_after_error) {
  FakeBoardObject& board = opened_board();
  board.attach();
  // Reading the arming switch of a board that went away fails inside the handler.
  board.detach();
  // The handler is called directly after detach; the failure inside it sets off the error-stop
  // action once.
  sw->obj_Phidget_OnInputChange(0, true);
  EXPECT_EQ(error_stops, 1);
}

TEST_F(StartSwitchTest, no_drivers_disable_the_control_box) {
  library.choose("missing");
  // With no backend Check_For_Phidget leaves drivers_present false; show_no_drivers then disables
  // the box and writes its text to both labels.
  sw->Check_For_Phidget();
  EXPECT_FALSE(sw->drivers_present());
  sw->show_no_drivers();
  EXPECT_FALSE(box->isEnabled());
  EXPECT_EQ(box->Label_attached->text(), QStringLiteral("No Phidget drivers"));
  EXPECT_EQ(status.text(), QStringLiteral("No Phidget drivers"));
}

}  // namespace
}  // namespace runora
