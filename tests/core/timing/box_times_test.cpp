/*
 * Tests the routines that write a box's result into an XML heat header and the arming state they
 * consume. Set_Time stores a clicked goal or split time with its frame, and for a goal click also
 * the click time and dead-heat flag; it also uses up a dead-heat or No Time arming.
 * Set_Interpolated_Time stores the same values and also marks the reading as interpolated in an
 * element of its own. Clear_all_Results wipes the results of boxes 1 to 8. A FailureRecorder
 * captures reports: on a bad box or an unreadable header a routine returns false, reports once and
 * leaves the header text as it was.
 */
#include "timing/box_times.h"

#include <gtest/gtest.h>

#include "failure_recorder.h"
#include "timing/time_codes.h"

namespace runora {
namespace {


// A goal click on box 3 fills its goal time, goal frame and click time; a negative click time is
// stored as given. The split time and the other boxes stay at 0.
TEST(SetTime, goal_click_stores_time_frame_click_and_dead_heat_flag) {
  test::FailureRecorder failures;
  Cls_XML_header h;
  h.Create_Header();
  ClickArming arming;
  ASSERT_TRUE(Set_Time(h, 3, 29'870, false, 412, -123'456, arming));
  EXPECT_EQ(h.Runo_Heat_time(3, false), 29'870);
  EXPECT_EQ(h.Runo_heat_frame(3), 412);
  EXPECT_EQ(h.Runo_Heat_Click_Time(3), -123'456);
  EXPECT_FALSE(h.Runo_dead_heat(3));
  EXPECT_EQ(h.Runo_Heat_time(3, true), 0) << "the split is untouched";
  EXPECT_EQ(h.Runo_Heat_time(2, false), 0) << "other boxes are untouched";
  EXPECT_TRUE(failures.records.empty());
}

// The click time is set to 77 beforehand so the test can show that a split click leaves it alone.
TEST(SetTime, split_click_stores_split_only_and_leaves_the_toggles_armed) {
  Cls_XML_header h;
  h.Create_Header();
  h.Runo_Heat_Click_Time(2, 77);
  ClickArming arming{true, true, NoTimeKind::Disqualified};
  // A split click writes only the split time and split frame, and neither dead heat nor No Time is
  // used up, though both were armed.
  ASSERT_TRUE(Set_Time(h, 2, 12'340, true, 200, 999, arming));
  EXPECT_EQ(h.Runo_Heat_time(2, true), 12'340);
  EXPECT_EQ(h.Runo_split_frame(2), 200);
  EXPECT_EQ(h.Runo_Heat_time(2, false), 0);
  EXPECT_EQ(h.Runo_heat_frame(2), 0);
  EXPECT_EQ(h.Runo_Heat_Click_Time(2), 77);
  EXPECT_FALSE(h.Runo_dead_heat(2));
  EXPECT_TRUE(arming.dead_heat);
  EXPECT_TRUE(arming.no_time);
}

// Dead heat marks only the next goal click and is then disarmed, so box 5, clicked straight after
// box 4, gets no flag.
TEST(SetTime, dead_heat_marks_one_goal_click_and_is_then_disarmed) {
  Cls_XML_header h;
  h.Create_Header();
  ClickArming arming;
  arming.dead_heat = true;
  ASSERT_TRUE(Set_Time(h, 4, 30'000, false, 10, 1, arming));
  EXPECT_TRUE(h.Runo_dead_heat(4));
  EXPECT_FALSE(arming.dead_heat);
  ASSERT_TRUE(Set_Time(h, 5, 30'000, false, 10, 2, arming));
  EXPECT_FALSE(h.Runo_dead_heat(5));
  // A new click on a box that was in a dead heat clears its flag.
  ASSERT_TRUE(Set_Time(h, 4, 30'010, false, 11, 3, arming));
  EXPECT_FALSE(h.Runo_dead_heat(4));
}

// Each No Time kind has a button caption and a stored time code. NotChosen has its own caption but
// stores the no-rank code.
TEST(SetTime, no_time_stores_the_code_of_the_chosen_kind) {
  struct Case {
    NoTimeKind kind;
    std::int32_t code;
    const char* caption;
  };
  const Case cases[] = {
      {NoTimeKind::NoRank, time_code::no_rank, "No Rnk"},
      {NoTimeKind::Disqualified, time_code::disqualified, "DSQ"},
      {NoTimeKind::DidNotFinish, time_code::did_not_finish, "DNF"},
      // armed before any kind was chosen: recorded as no rank
      {NoTimeKind::NotChosen, time_code::no_rank, "No Time"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    EXPECT_STREQ(no_time_caption(c.kind), c.caption);
    Cls_XML_header h;
    h.Create_Header();
    // Only No Time is armed (the second field); dead heat is off.
    ClickArming arming{false, true, c.kind};
    // The time passed in, 31 000, is replaced by the kind's code, but the frame is still stored.
    ASSERT_TRUE(Set_Time(h, 1, 31'000, false, 99, 5, arming));
    EXPECT_EQ(h.Runo_Heat_time(1, false), c.code);
    EXPECT_EQ(h.Runo_heat_frame(1), 99);
    EXPECT_FALSE(arming.no_time);
    EXPECT_EQ(arming.no_time_kind, c.kind) << "the chosen kind stays for later clicks";
    // The next click stores a time again.
    ASSERT_TRUE(Set_Time(h, 2, 32'000, false, 100, 6, arming));
    EXPECT_EQ(h.Runo_Heat_time(2, false), 32'000);
  }
}

// Boxes 0, 7 and -3 are refused, and so is a header whose text is not XML. Each case must return
// false, give exactly one report at the named location and leave the XML text byte for byte as
// before.
TEST(SetTime, failures_are_reported_and_stop_the_routine) {
  struct Case {
    std::int16_t box;
    bool empty_header;
  };
  for (const Case c : {Case{0, false}, Case{7, false}, Case{-3, false}, Case{1, true}}) {
    SCOPED_TRACE(c.box);
    test::FailureRecorder failures;
    Cls_XML_header h;
    if (c.empty_header) {
      h.XML_string("not xml");
    } else {
      h.Create_Header();
    }
    const std::string before = h.XML_string();
    ClickArming arming{true, true, NoTimeKind::DidNotFinish};
    EXPECT_FALSE(Set_Time(h, c.box, 1'000, false, 1, 1, arming));
    ASSERT_EQ(failures.records.size(), 1U);
    EXPECT_EQ(failures.records[0].location, "Set_Time of Form Form_Runora");
    EXPECT_EQ(h.XML_string(), before);
  }
}

TEST(SetInterpolatedTime, marked_in_an_element_older_readers_ignore) {
  test::FailureRecorder failures;
  Cls_XML_header h;
  h.Create_Header();
  ClickArming arming;
  // The interpolated time is stored in milliseconds exactly as given (29 873), with the frame, and
  // the goal reading of box 3 becomes "interpolated".
  ASSERT_TRUE(Set_Interpolated_Time(h, 3, 29'873, false, 412, 5, arming));
  EXPECT_EQ(h.Runo_Heat_time(3, false), 29'873) << "milliseconds, as every time is stored";
  EXPECT_EQ(h.Runo_heat_frame(3), 412);
  EXPECT_EQ(h.Runo_reading(3, false), "interpolated");
  EXPECT_EQ(h.Runo_reading(3, true), "") << "the split was not read";
  EXPECT_NE(h.XML_string().find("<dog_heat_reading>interpolated</dog_heat_reading>"), std::string::npos);

  // The marked header reads back, element and all; a header without it reads as clicked.
  Cls_XML_header reread;
  // Setting the text on a fresh header parses it again, so the mark must survive a round trip
  // through the XML.
  reread.XML_string(h.XML_string());
  EXPECT_EQ(reread.Runo_reading(3, false), "interpolated");
  EXPECT_EQ(reread.Runo_Heat_time(3, false), 29'873);

  // A click on a frame takes the mark away again, element and line break.
  ASSERT_TRUE(Set_Time(h, 3, 29'880, false, 413, 6, arming));
  EXPECT_EQ(h.Runo_reading(3, false), "");
  EXPECT_EQ(h.XML_string().find("_reading>"), std::string::npos);
  // A blank line after the spare2 element would mean that the element was removed but its line
  // break was left behind.
  EXPECT_EQ(h.XML_string().find("</dog_heat_spare2>\r\n\r\n"), std::string::npos);

  // No Time armed stores the code as a click does, unmarked; split times are marked on their own.
  arming.no_time = true;
  // With No Time armed, the no-rank code is stored and the reading is not marked, just as for a
  // click.
  ASSERT_TRUE(Set_Interpolated_Time(h, 4, 30'000, false, 10, 1, arming));
  EXPECT_EQ(h.Runo_Heat_time(4, false), time_code::no_rank);
  EXPECT_EQ(h.Runo_reading(4, false), "");
  // A split reading is marked on the split side only; the goal reading of box 5 stays empty.
  ASSERT_TRUE(Set_Interpolated_Time(h, 5, 12'345, true, 10, 1, arming));
  EXPECT_EQ(h.Runo_reading(5, true), "interpolated");
  EXPECT_EQ(h.Runo_reading(5, false), "");
  ASSERT_TRUE(Clear_all_Results(h));
  EXPECT_EQ(h.Runo_reading(5, true), "") << "clearing all results clears the marks";
  EXPECT_TRUE(failures.records.empty());
}

// Every result field of boxes 1 to 8 is filled first so that the wipe can be seen. Dog names and
// split frames must survive it.
TEST(ClearAllResults, wipes_boxes_one_to_eight) {
  test::FailureRecorder failures;
  Cls_XML_header h;
  h.Create_Header();
  for (std::int16_t box = 1; box <= 8; ++box) {
    h.Runo_Heat_time(box, false, 1000 * box);
    h.Runo_Heat_time(box, true, 500 * box);
    h.Runo_heat_frame(box, box);
    h.Runo_split_frame(box, box);
    h.Runo_Heat_Click_Time(box, box);
    h.Runo_dead_heat(box, true);
    h.Runo_Dog_name(box, "Dog " + std::to_string(box));
  }
  ASSERT_TRUE(Clear_all_Results(h));
  for (std::int16_t box = 1; box <= 8; ++box) {
    SCOPED_TRACE(box);
    EXPECT_EQ(h.Runo_Heat_time(box, false), 0);
    EXPECT_EQ(h.Runo_Heat_time(box, true), 0);
    EXPECT_EQ(h.Runo_heat_frame(box), 0);
    EXPECT_EQ(h.Runo_Heat_Click_Time(box), 0);
    EXPECT_FALSE(h.Runo_dead_heat(box));
    EXPECT_EQ(h.Runo_Dog_name(box), "Dog " + std::to_string(box)) << "names stay";
    EXPECT_EQ(h.Runo_split_frame(box), box) << "split frames are not part of the wipe";
  }
  EXPECT_TRUE(failures.records.empty());

  // A header that was never created has nothing to clear: the call returns false and gives exactly
  // one report.
  Cls_XML_header empty;
  EXPECT_FALSE(Clear_all_Results(empty));
  ASSERT_EQ(failures.records.size(), 1U);
  EXPECT_EQ(failures.records[0].location, "Clear_all_Results of Form Form_Runora");
}

}  // namespace
}  // namespace runora
