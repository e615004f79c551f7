/*
 * Checks how ranked result rows become the fixed-column lines of a result sheet, and which dogs go
 * into a photo series. Each case builds its rows with test::ranked, so sorting and ranking come
 * from the timing code. The sheet lines add the box delay to every time and use dense ranks.
 * fit_to_characters, which pads or cuts a name to a given number of characters, is checked on its
 * own.
 */
#include "print/sheet_result_lines.h"

#include <gtest/gtest.h>

#include "print/photo_series.h"
#include "sheet_rows.h"
#include "timing/time_codes.h"

namespace runora {
namespace {

using test::ranked;

// Keeps only the text of each line, so the cases compare strings and leave the dead-heat flag to
// its own test.
std::vector<std::string> texts(const std::vector<SheetResultLine>& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines) out.push_back(l.text);
  return out;
}

TEST(SheetResultLines, columns_dense_ranks_codes_and_box_delay) {
  struct Case {
    const char* name;
    std::vector<test::DogResult> dogs;
    std::int32_t box_delay;
    std::vector<std::string> lines;
  };
  // Each line is a 3-character rank, a 3-character box, a name cut or padded to 27 characters plus
  // a space, then the split and the time. A missing split prints as "00,00".
  const Case cases[] = {
      {"plain finish with and without split",
       {{3, "Swift Lad", 29'870, 12'340}, {1, "Bolt", 30'010, 0}},
       0,
       {"1  3  Swift Lad                   00:12,34 00:29,87", "2  1  Bolt                        00,00 00:30,01"}},
      {"box delay is in every time but not in a missing split",
       {{3, "Swift Lad", 29'870, 12'340}, {1, "Bolt", 30'010, 0}},
       250,
       {"1  3  Swift Lad                   00:12,59 00:30,12", "2  1  Bolt                        00,00 00:30,26"}},
      {"a dead heat shares its rank and the next dog counts on by one",
       {{1, "A", 29'000, 0}, {2, "B", 30'000, 0}, {3, "C", 30'000, 0, true}, {4, "D", 31'000, 0}},
       0,
       {"1  1  A                           00,00 00:29,00", "2  2  B                           00,00 00:30,00",
        "2  3  C                           00,00 00:30,00 Dead heat",
        "3  4  D                           00,00 00:31,00"}},
      {"codes print their word, boxes without a time have no line",
       {{1, "A", 29'000, 0},
        {2, "B", time_code::no_rank, 0},
        {3, "C", time_code::disqualified, 0},
        {4, "D", time_code::did_not_finish, 0},
        {5, "E", 0, 0}},
       0,
       {"1  1  A                           00,00 00:29,00", "2  4  D                           00,00 DNF",
        "3  3  C                           00,00 DSQ", "4  2  B                           00,00 Notime"}},
      {"a long name is cut to its column",
       {{6, "Abcdefghijklmnopqrstuvwxyz0123456789", 62'500, 0}},
       0,
       {"1  6  Abcdefghijklmnopqrstuvwxyz0 00,00 01:02,50"}},
      {"a first dog marked dead heat is still first",
       {{2, "B", 29'000, 0, true}},
       0,
       {"1  2  B                           00,00 00:29,00 Dead heat"}},
  };
  for (const Case& c : cases) {
    const auto lines = sheet_result_lines(ranked(c.dogs, c.box_delay), c.box_delay);
    EXPECT_EQ(texts(lines), c.lines) << c.name;
  }
}

TEST(SheetResultLines, only_dead_heat_lines_are_italic) {
  // Only the row marked dead heat sets the flag, even though both dogs share the same time.
  const auto lines = sheet_result_lines(ranked({{1, "A", 29'000, 0}, {2, "B", 29'000, 0, true}}), 0);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_FALSE(lines[0].dead_heat);
  EXPECT_TRUE(lines[1].dead_heat);
}

TEST(FitToCharacters, counts_characters_not_bytes) {
  EXPECT_EQ(fit_to_characters("Bolt", 6), "Bolt  ");
  // "ö" is one character made of two bytes, so six characters here take seven bytes.
  EXPECT_EQ(fit_to_characters("Björk Åse", 6), "Björk ");
  EXPECT_EQ(fit_to_characters("Åå", 3), "Åå ");
  // A stray byte counts as one character and is never split from or joined to its neighbours.
  EXPECT_EQ(fit_to_characters(std::string("a\xC3") + "b", 2), std::string("a\xC3"));
  // An empty name becomes all padding.
  EXPECT_EQ(fit_to_characters("", 2), "  ");
}

TEST(PhotoSeriesEntries, ranked_dogs_up_to_the_first_without_a_time) {
  struct Case {
    const char* name;
    std::vector<test::DogResult> dogs;
    bool split;
    std::vector<std::int16_t> boxes;
  };
  // Entries take dogs in rank order and stop at the first without a time or with a coded result.
  // In split mode they stop at the first without a split, even if a later dog has one.
  const Case cases[] = {
      {"third dog without a time: two photos", {{4, "A", 29'000, 0}, {2, "B", 30'000, 0}}, false, {4, 2}},
      {"all six", {{1, "", 1, 0}, {2, "", 2, 0}, {3, "", 3, 0}, {4, "", 4, 0}, {5, "", 5, 0}, {6, "", 6, 0}}, false,
       {1, 2, 3, 4, 5, 6}},
      {"a disqualified dog ends the series", {{1, "A", 29'000, 0}, {2, "B", time_code::disqualified, 0}}, false, {1}},
      {"split photos stop at the first dog without a split",
       {{1, "A", 29'000, 11'000}, {2, "B", 30'000, 0}, {3, "C", 31'000, 12'000}}, true, {1}},
      {"nobody timed", {}, false, {}},
  };
  for (const Case& c : cases) {
    const auto entries = photo_series_entries(ranked(c.dogs), c.split);
    std::vector<std::int16_t> boxes;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      boxes.push_back(entries[i].box);
      // Entries are numbered from 1 in series order, whatever their boxes.
      EXPECT_EQ(entries[i].rank, static_cast<int>(i + 1)) << c.name;
    }
    EXPECT_EQ(boxes, c.boxes) << c.name;
  }
}

}  // namespace
}  // namespace runora
