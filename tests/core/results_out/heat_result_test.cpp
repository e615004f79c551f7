/*
 * Checks how heat_result turns a recording header and its box delay into a HeatResult, and how
 * result_lines ranks and times its boxes. It also checks the text helpers for stored start times
 * and seconds. Every test builds its result through result_of: the fixture fills a header, the
 * heat's box delay becomes the compensation, and the recording name is fixed to heat.xw3.
 */
#include "results_out/heat_result.h"

#include <gtest/gtest.h>

#include "results_fixture.h"
#include "results_out/results_csv.h"
#include "timing/display_mill_time.h"
#include "timing/time_codes.h"

namespace runora {
namespace {

HeatResult result_of(const test::HeatEntry& heat) {
  Cls_XML_header header;
  test::fill_header(header, heat);
  Compensations c;
  c.box_delay = heat.box_delay;
  return heat_result(header, c, "heat.xw3");
}

TEST(ResultLines, times_carry_the_box_delay_and_each_dog_its_time_behind_the_nearest_timed_dog_in_front) {
  test::HeatEntry heat;
  heat.box_delay = 120;
  heat.boxes = {{1, 30'000, 11'000, 1}, {2, 30'040, 0, 2},        {3, 30'040, 0, 3, true},
                {4, time_code::disqualified, 0, 4}, {5, 31'000, 0, 5}, {6, 0, 0, 0}};
  const HeatResult r = result_of(heat);
  const std::vector<ResultLine> lines = result_lines(r);
  ASSERT_EQ(lines.size(), 6U);
  struct Expected {
    std::int16_t box;
    ResultStatus status;
    std::optional<std::int32_t> finish, split, behind;
  };
  // Each time gains the 120 ms delay: box 1 goes from 30'000 to 30'120, and its split from 11'000
  // to 11'120. Behind is taken from the nearest timed dog in front, so box 5 at 31'120 trails box
  // 3 at 30'160 by 960. Timed boxes come first, then the disqualified box 4, then box 6, whose 0
  // means no time.
  const Expected expected[] = {
      {1, ResultStatus::Time, 30'120, 11'120, std::nullopt},
      {2, ResultStatus::Time, 30'160, std::nullopt, 40},
      {3, ResultStatus::Time, 30'160, std::nullopt, 0},  // dead heat with box 2
      {5, ResultStatus::Time, 31'120, std::nullopt, 960},
      {4, ResultStatus::Disqualified, std::nullopt, std::nullopt, std::nullopt},
      {6, ResultStatus::NoTime, std::nullopt, std::nullopt, std::nullopt},
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(lines[i].row->box, expected[i].box);
    EXPECT_EQ(lines[i].status, expected[i].status);
    EXPECT_EQ(lines[i].finish_ms, expected[i].finish);
    EXPECT_EQ(lines[i].split_ms, expected[i].split);
    EXPECT_EQ(lines[i].behind_ms, expected[i].behind);
  }
  // The file's texts are the screen's texts: the rows come from ranked_result_rows.
  EXPECT_EQ(lines[0].row->time_text, Display_Mill_Time(30'120, true));
}

TEST(HeatResult, heading_comes_from_the_header_and_missing_elements_read_empty) {
  const HeatResult r = result_of(test::every_status_heat());
  EXPECT_EQ(r.event, "Spring Derby");
  EXPECT_EQ(r.heat_id, "3");
  EXPECT_EQ(r.heat_name, "Puppy Stakes");
  EXPECT_EQ(r.started, "01.05.2024 14:32:10");
  // 14 h 32 min 10 s is 50'400'000 + 1'920'000 + 10'000 = 52'330'000 ms.
  EXPECT_EQ(r.start_local, 14 * 3'600'000 + 32 * 60'000 + 10'000);
  EXPECT_EQ(r.recording, "heat.xw3");

  Cls_XML_header bare;
  bare.XML_string("<runora><runo_event>Only this</runo_event></runora>");
  // Only the event element is present, and the first missing result element reported is box 1's
  // heat time.
  EXPECT_EQ(missing_result_elements(bare), "box 1 dog_heat_time");
  Cls_XML_header full;
  test::fill_header(full, test::every_status_heat());
  EXPECT_EQ(missing_result_elements(full), std::nullopt);
  EXPECT_EQ(stored_box_delay(full), 120);
}

TEST(IsoStartTime, only_a_well_formed_stored_start_becomes_an_iso_time) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"01.05.2024 14:32:10", "2024-05-01T14:32:10"},
      {"31.12.1999 23:59:59", "1999-12-31T23:59:59"},
      {"", std::nullopt},
      {"2024-05-01 14:00:00", std::nullopt},
      {"32.05.2024 14:32:10", std::nullopt},
      {"01.13.2024 14:32:10", std::nullopt},
      {"01.05.2024 24:00:00", std::nullopt},
      {"01.05.2024 14:32:1x", std::nullopt},
      {"01.05.2024 14:32:10 ", std::nullopt},
  };
  // Only dd.mm.yyyy hh:mm:ss with every field in range and nothing around it is converted;
  // anything else gives no value, including empty text and a text already in ISO form.
  for (const auto& [text, iso] : cases) EXPECT_EQ(iso_start_time(text), iso) << text;
}

TEST(SecondsText, rounds_exactly_as_the_time_texts_do) {
  // Below a minute the compact time text is the seconds text with a decimal comma.
  for (std::int32_t ms = 0; ms < 60'000; ms += 1) {
    const std::string shown = Display_Mill_Time(ms, true);
    // From 59'995 ms on, the compact text rounds to a minute form, so only the seconds-only texts
    // are compared here.
    if (shown.find(':') != std::string::npos) continue;  // 59,995 and up carry into a minute
    ASSERT_EQ(seconds_text(ms, ','), shown) << ms;
  }
  EXPECT_EQ(seconds_text(62'500, '.'), "62.50");
  // Half a hundredth rounds up: 59'995 gives 60.00 and 15 ms gives 0.02; 62'500 stays in seconds
  // with no minute carry.
  EXPECT_EQ(seconds_text(59'995, '.'), "60.00");
  EXPECT_EQ(seconds_text(15, '.'), "0.02");
  EXPECT_EQ(seconds_text(-1'234, ','), "-1,23");
}

}  // namespace
}  // namespace runora
