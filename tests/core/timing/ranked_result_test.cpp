/*
 * Checks how a heat's six box results are sorted and turned into ranked rows for display.
 * ResultArray holds one Result_Row per box, read with row(n) for n from 1 to 6. Sort_Result_Array
 * orders the rows. ranked_result_rows then builds the rank, time, split and dog texts, adding the
 * box delay from Compensations to the shown times only. The last tests build rows from a
 * Cls_XML_header filled through Set_Time, and check that Load_Result_Array reports a header it
 * cannot read.
 */
#include "timing/ranked_result.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "failure_recorder.h"
#include "timing/box_times.h"
#include "timing/display_mill_time.h"
#include "timing/time_codes.h"

namespace runora {
namespace {

// One row per box 1..6 in box order: {time, split, click, dead heat}.
struct BoxResult {
  std::int32_t time;
  std::int32_t split;
  std::int32_t click;
  bool dead_heat;
};

// Fills the first boxes.size() rows in box order. Each dog is named after the Box number the row
// already holds, so a row can be followed after sorting.
ResultArray array_of(const std::vector<BoxResult>& boxes) {
  ResultArray a;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    Result_Row& r = a.rows()[i];
    r.Time = boxes[i].time;
    r.Split = boxes[i].split;
    r.Click = boxes[i].click;
    r.DeadHeat = boxes[i].dead_heat;
    r.Dog = "Dog " + std::to_string(r.Box);
  }
  return a;
}

std::vector<std::int16_t> boxes_in_order(const ResultArray& a) {
  std::vector<std::int16_t> order;
  for (const Result_Row& r : a.rows()) order.push_back(r.Box);
  return order;
}

// field is a member pointer, so one helper reads any string column, such as rank_text or
// time_text.
std::vector<std::string> column(const std::vector<RankedResultRow>& rows, std::string RankedResultRow::*field) {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(r.*field);
  return out;
}

constexpr std::int32_t kNotSet = time_code::not_set;

TEST(SortResultArray, ascending_time_then_click_order_then_codes) {
  struct Case {
    const char* name;
    std::vector<BoxResult> boxes;
    std::vector<std::int16_t> order;
  };
  // Equal times go by click, lowest first, not by box. Codes come after all times in the order
  // DNF, DSQ, No Rnk, not set, and a negative time ranks first. Unset rows, all with click 0, come
  // out in box order here. Splits are never compared.
  const Case cases[] = {
      {"plain times",
       {{30'000, kNotSet, 1, false}, {29'000, kNotSet, 2, false}, {31'000, kNotSet, 3, false},
        {28'000, kNotSet, 4, false}, {32'000, kNotSet, 5, false}, {27'000, kNotSet, 6, false}},
       {6, 4, 2, 1, 3, 5}},
      {"equal times in click order, not box order",
       {{30'000, kNotSet, 500, false}, {30'000, kNotSet, 300, false}, {30'000, kNotSet, 400, false},
        {29'990, kNotSet, 900, false}, {kNotSet, kNotSet, 0, false}, {kNotSet, kNotSet, 0, false}},
       {4, 2, 3, 1, 5, 6}},
      {"codes after times: DNF, DSQ, No Rnk, not set",
       {{kNotSet, kNotSet, 0, false}, {time_code::no_rank, kNotSet, 1, false},
        {time_code::disqualified, kNotSet, 2, false}, {time_code::did_not_finish, kNotSet, 3, false},
        {888'885, kNotSet, 4, false}, {-20, kNotSet, 5, false}},
       {6, 5, 4, 3, 2, 1}},
      {"splits take no part",
       {{30'000, 1, 2, false}, {30'000, 99'999, 1, false}, {kNotSet, 5, 0, false}, {kNotSet, kNotSet, 0, false},
        {kNotSet, kNotSet, 0, false}, {kNotSet, kNotSet, 0, false}},
       {2, 1, 3, 4, 5, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResultArray a = array_of(c.boxes);
    a.Sort_Result_Array();
    EXPECT_EQ(boxes_in_order(a), c.order);
  }
}

TEST(RankedResultRows, dead_heats_share_a_rank_and_the_next_rank_is_skipped) {
  // A row marked as a dead heat takes the rank of the row above, and the next row takes its own
  // position again, so the 30,500 ties give 2, 2 and the next time ranks 4.
  ResultArray a = array_of({{30'000, kNotSet, 1, false},
                            {30'500, kNotSet, 2, false},
                            {30'500, kNotSet, 3, true},
                            {31'000, kNotSet, 4, false},
                            {31'000, kNotSet, 5, true},
                            {31'000, kNotSet, 6, true}});
  a.Sort_Result_Array();
  const auto rows = ranked_result_rows(a, Compensations{});
  EXPECT_EQ(column(rows, &RankedResultRow::rank_text), (std::vector<std::string>{"1", "2", "2", "4", "4", "4"}));
  std::vector<std::int16_t> ranks;
  for (const auto& r : rows) ranks.push_back(r.rank);
  EXPECT_EQ(ranks, (std::vector<std::int16_t>{1, 2, 2, 4, 4, 4}));
  EXPECT_TRUE(rows[2].dead_heat);
  EXPECT_FALSE(rows[1].dead_heat);
}

TEST(RankedResultRows, a_dead_heat_on_the_first_row_still_ranks_first) {
  ResultArray a = array_of({{30'000, kNotSet, 1, true}, {30'000, kNotSet, 2, true}, {31'000, kNotSet, 3, false},
                            {kNotSet, kNotSet, 0, false}, {kNotSet, kNotSet, 0, false}, {kNotSet, kNotSet, 0, false}});
  a.Sort_Result_Array();
  const auto rows = ranked_result_rows(a, Compensations{});
  // Rows that are not set show "---" as their rank.
  EXPECT_EQ(column(rows, &RankedResultRow::rank_text),
            (std::vector<std::string>{"1", "1", "3", "---", "---", "---"}));
}

TEST(RankedResultRows, texts_of_times_splits_and_codes) {
  ResultArray a = array_of({{29'870, 12'340, 1, false},                  // box 1: time and split
                            {30'120, kNotSet, 2, false},                 // box 2: no split
                            {time_code::disqualified, 12'000, 3, false}, // box 3: DSQ
                            {time_code::did_not_finish, kNotSet, 4, false},
                            {time_code::no_rank, kNotSet, 5, false},
                            {kNotSet, kNotSet, 0, false}});
  a.Sort_Result_Array();
  Compensations c;
  // With a box delay of 120 ms, 29,870 shows as 29,99 and split 12,340 as 12,46, while a missing
  // split shows 00,00. DNF sorts before DSQ. Rows with codes get "---" ranks and "---,---" splits,
  // even where a split was stored.
  c.box_delay = 120;
  const auto rows = ranked_result_rows(a, c);
  ASSERT_EQ(rows.size(), 6U);
  EXPECT_EQ(column(rows, &RankedResultRow::rank_text),
            (std::vector<std::string>{"1", "2", "---", "---", "---", "---"}));
  EXPECT_EQ(column(rows, &RankedResultRow::time_text),
            (std::vector<std::string>{"29,99", "30,24", "DNF", "DSQ", "---,---", "---,---"}));
  EXPECT_EQ(column(rows, &RankedResultRow::split_text),
            (std::vector<std::string>{"12,46", "00,00", "---,---", "---,---", "---,---", "---,---"}));
  EXPECT_EQ(column(rows, &RankedResultRow::dog),
            (std::vector<std::string>{"Dog 1", "Dog 2", "Dog 4", "Dog 3", "Dog 5", "Dog 6"}));
  EXPECT_EQ(rows[2].kind, ResultKind::DidNotFinish);
  EXPECT_EQ(rows[3].kind, ResultKind::Disqualified);
  EXPECT_EQ(rows[4].kind, ResultKind::NoRank);
  EXPECT_EQ(rows[5].kind, ResultKind::NotSet);
  EXPECT_EQ(rows[0].time, 29'870) << "stored times stay without the box delay";
  EXPECT_TRUE(rows[0].split_set);
  EXPECT_FALSE(rows[1].split_set);
  EXPECT_EQ(rows[0].position, 1);
  EXPECT_EQ(rows[5].position, 6);
}

TEST(RankedResultRows, negative_and_extreme_times_are_shown_without_overflow) {
  ResultArray a = array_of({{-500, -20, 1, false}, {888'885, 888'885, 2, false}, {kNotSet, kNotSet, 0, false},
                            {kNotSet, kNotSet, 0, false}, {kNotSet, kNotSet, 0, false}, {kNotSet, kNotSet, 0, false}});
  a.Sort_Result_Array();
  Compensations c;
  // Adding the largest delay to 888,885 ms would pass the int32 maximum; the shown time stops at
  // that maximum.
  c.box_delay = std::numeric_limits<std::int32_t>::max();
  const auto rows = ranked_result_rows(a, c);
  EXPECT_EQ(rows[1].time_text, Display_Mill_Time(std::numeric_limits<std::int32_t>::max(), true));
  c.box_delay = 0;
  const auto plain = ranked_result_rows(a, c);
  EXPECT_EQ(plain[0].time_text, "-0,50");
  EXPECT_EQ(plain[0].split_text, "-0,02");
  EXPECT_EQ(plain[1].time_text, "14:48,88");  // 888885 ms: the largest time, 14:48.885 to the even hundredth
}

TEST(RankedResultRows, from_the_header_after_box_clicks) {
  test::FailureRecorder failures;
  Cls_XML_header h;
  h.Create_Header();
  // Names are set per box so rows can be matched to boxes after sorting.
  for (std::int16_t box = 1; box <= 6; ++box) h.Runo_Dog_name(box, "Dog " + std::to_string(box));
  ClickArming arming;
  // Box 4 first, then box 2 with the same time: 4 ranks before 2. Box 5 in a dead heat with 2.
  ASSERT_TRUE(Set_Time(h, 4, 30'000, false, 100, 1'000, arming));
  ASSERT_TRUE(Set_Time(h, 2, 30'000, false, 100, 2'000, arming));
  // dead_heat stays set for every later call on this arming; box 1, at a later time, still ranks
  // 4.
  arming.dead_heat = true;
  ASSERT_TRUE(Set_Time(h, 5, 30'000, false, 100, 3'000, arming));
  ASSERT_TRUE(Set_Time(h, 1, 31'240, false, 112, 4'000, arming));
  ASSERT_TRUE(Set_Time(h, 1, 14'010, true, 60, 5'000, arming));
  // Box 6 is given a time but is recorded as DNF. Box 3 is never set.
  arming.no_time = true;
  arming.no_time_kind = NoTimeKind::DidNotFinish;
  ASSERT_TRUE(Set_Time(h, 6, 40'000, false, 150, 6'000, arming));

  Compensations c;
  c.box_delay = 120;
  const auto rows = ranked_result_rows(h, c);
  std::vector<std::int16_t> boxes;
  for (const auto& r : rows) boxes.push_back(r.box);
  // Shown times add 120 ms: 30,000 becomes 30,12 and 31,240 becomes 31,36, and box 1's split of
  // 14,010 shows as 14,13.
  EXPECT_EQ(boxes, (std::vector<std::int16_t>{4, 2, 5, 1, 6, 3}));
  EXPECT_EQ(column(rows, &RankedResultRow::rank_text), (std::vector<std::string>{"1", "2", "2", "4", "---", "---"}));
  EXPECT_EQ(column(rows, &RankedResultRow::time_text),
            (std::vector<std::string>{"30,12", "30,12", "30,12", "31,36", "DNF", "---,---"}));
  EXPECT_EQ(column(rows, &RankedResultRow::split_text),
            (std::vector<std::string>{"00,00", "00,00", "00,00", "14,13", "---,---", "---,---"}));
  EXPECT_EQ(rows[5].time, kNotSet) << "a stored 0 is loaded as not set";
  EXPECT_EQ(rows[5].dog, "Dog 3");
  EXPECT_TRUE(failures.records.empty());
}

TEST(LoadResultArray, an_unreadable_header_is_reported_and_leaves_rows_without_times) {
  test::FailureRecorder failures;
  Cls_XML_header h;
  // Box 2's heat time is not a number, so reading stops there.
  h.XML_string("<DAV_header><runora><box id='1'><dog_name>Ace</dog_name><dog_heat_time>28000</dog_heat_time>"
               "<dog_split_time>0</dog_split_time></box><box id='2'><dog_heat_time>oops</dog_heat_time></box>"
               "</runora></DAV_header>");
  ResultArray a;
  EXPECT_FALSE(a.Load_Result_Array(h));
  ASSERT_EQ(failures.records.size(), 1U);
  EXPECT_EQ(failures.records[0].location, "Load_Result_Array of Form Form_Runora");
  // Box 1 was read before the failure, and its stored split of 0 comes back as not set. Rows 2 to
  // 6 keep their box numbers, empty names and no time.
  EXPECT_EQ(a.row(1).Dog, "Ace");
  EXPECT_EQ(a.row(1).Time, 28'000);
  EXPECT_EQ(a.row(1).Split, kNotSet);
  for (std::size_t n = 2; n <= 6; ++n) {
    EXPECT_EQ(a.row(n).Box, static_cast<std::int16_t>(n));
    EXPECT_EQ(a.row(n).Time, kNotSet);
    EXPECT_EQ(a.row(n).Dog, "");
  }
  // row() counts boxes from 1 and throws for an index outside 1 to 6.
  EXPECT_THROW((void)a.row(0), std::out_of_range);
  EXPECT_THROW((void)a.row(7), std::out_of_range);
}

TEST(BoxDelayLabelText, shown_from_one_millisecond_on) {
  // A delay of zero or less gives no label.
  EXPECT_EQ(box_delay_label_text(0), std::nullopt);
  EXPECT_EQ(box_delay_label_text(-5), std::nullopt);
  EXPECT_EQ(box_delay_label_text(1), "Box delay = 1ms");
  EXPECT_EQ(box_delay_label_text(120), "Box delay = 120ms");
}

}  // namespace
}  // namespace runora
