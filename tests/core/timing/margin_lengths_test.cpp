/*
 * Checks margin_in_lengths, which turns milliseconds behind into a margin word or a number of
 * lengths, and margins_behind, which gives that text for each row of a ranked result.
 */
#include "timing/margin_lengths.h"

#include <gtest/gtest.h>

#include "timing/time_codes.h"

namespace runora {
namespace {

TEST(MarginLengths, words_at_and_below_every_threshold) {
  struct Case {
    std::int32_t behind_ms;
    const char* margin;
  };
  // Below 320 ms, lengths go in quarters of 80 ms, 20 ms per quarter: 300 ms is 3¾. From 320 ms
  // on, only whole lengths, cut down: 959 ms is 11. A negative time gives no text.
  const Case cases[] = {
      {-1, ""},          {0, "dh"},          {1, "nse"},         {9, "nse"},         {10, "sh"},
      {19, "sh"},        {20, "hd"},         {29, "hd"},         {30, "nk"},         {39, "nk"},
      {40, "\u00BD"},    {59, "\u00BD"},     {60, "\u00BE"},     {79, "\u00BE"},     {80, "1"},
      {99, "1"},         {100, "1\u00BC"},   {120, "1\u00BD"},   {140, "1\u00BE"},   {159, "1\u00BE"},
      {160, "2"},        {180, "2\u00BC"},   {240, "3"},         {300, "3\u00BE"},   {319, "3\u00BE"},
      {320, "4"},        {399, "4"},         {400, "5"},         {959, "11"},        {888885, "11111"},
  };
  for (const Case& c : cases) EXPECT_EQ(margin_in_lengths(c.behind_ms), c.margin) << c.behind_ms << " ms";
}

// Builds a timed row; the other fields keep their defaults.
RankedResultRow timed(std::int32_t time, bool dead_heat = false) {
  RankedResultRow row;
  row.time = time;
  row.kind = ResultKind::Timed;
  row.dead_heat = dead_heat;
  return row;
}

TEST(MarginLengths, rows_measure_from_the_timed_row_above) {
  RankedResultRow disqualified;
  disqualified.time = time_code::disqualified;
  disqualified.kind = ResultKind::Disqualified;
  RankedResultRow not_set;
  // The second row is 13 ms behind, giving sh. Equal times give dh. A row marked as a dead heat
  // gives dh although it is 17 ms behind. 400 ms gives 5. Rows without a time get no text.
  const std::vector<RankedResultRow> rows{timed(29'870),       timed(29'883),          timed(29'883),
                                          timed(29'900, true), timed(30'300),          disqualified,
                                          not_set};
  const std::vector<std::string> expected{"", "sh", "dh", "dh", "5", "", ""};
  EXPECT_EQ(margins_behind(rows), expected);
  EXPECT_TRUE(margins_behind({}).empty());
  // A result whose first rows have no time still measures the first timed dog from nobody.
  EXPECT_EQ(margins_behind({not_set, timed(30'000)}), (std::vector<std::string>{"", ""}));
}

}  // namespace
}  // namespace runora
