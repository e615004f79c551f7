/*
 * Checks the CSV writers by reading their output back with read_csv, a small separate reader of
 * quoted fields and CRLF-ended records. day builds a one-heat EventTable whose event name needs
 * guarding and whose recording name needs quoting. The tests compare the rows read back, field by
 * field, against the fixture heat that holds every status.
 */
#include "results_out/results_csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "results_fixture.h"

namespace runora {
namespace {

using Table = std::vector<std::vector<std::string>>;

// An RFC 4180 reader written from the rules, not from our writer: fields split at the separator,
// quoted fields may hold separators, quotes (doubled) and line breaks; records end in CRLF.
Table read_csv(std::string_view text, char separator) {
  Table table;
  std::vector<std::string> record;
  std::string field;
  bool quoted = false;
  bool field_started = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Inside quotes, a doubled quote is one literal quote and a single quote closes the field;
    // anything else, separators and line breaks included, is data.
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field.push_back('"');
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field.push_back(c);
      }
    } else if (c == '"' && !field_started) {
      quoted = true;
      field_started = true;
    } else if (c == separator) {
      record.push_back(std::move(field));
      field.clear();
      field_started = false;
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      record.push_back(std::move(field));
      field.clear();
      field_started = false;
      table.push_back(std::move(record));
      record.clear();
      ++i;
    } else {
      field.push_back(c);
      field_started = true;
    }
  }
  EXPECT_FALSE(quoted) << "unterminated quoted field";
  // Every record, the last one included, must end in CRLF, so nothing may be left pending when the
  // text runs out.
  EXPECT_TRUE(record.empty() && field.empty()) << "last record without CRLF";
  return table;
}

EventTable day() {
  EventTable table;
  table.folder = "/track";
  test::HeatEntry heat = test::every_status_heat();
  heat.event = "=cmd|' /C calc'!A0";  // a name a spreadsheet would run as a formula
  Cls_XML_header header;
  test::fill_header(header, heat);
  Compensations c;
  c.box_delay = heat.box_delay;
  // The recording name holds a semicolon, the separator of the spreadsheet style, so it must come
  // back as one field.
  table.heats.push_back(heat_result(header, c, "derby;3.xw3"));
  return table;
}

TEST(EventResultsCsv, opens_back_as_one_header_row_and_one_row_per_box_with_the_locale_decimal_comma) {
  // Asking for the decimal comma gives the semicolon as field separator.
  const CsvStyle style = spreadsheet_csv_style(',');
  EXPECT_EQ(style.field_separator, ';');
  const std::string csv = event_results_csv(day(), style);
  // rfind at position 0 tests whether the text starts with the mark.
  ASSERT_EQ(csv.rfind("\xEF\xBB\xBF", 0), 0U) << "UTF-8 byte order mark first";
  // The reader gets the text after the mark's three bytes.
  const Table t = read_csv(std::string_view(csv).substr(3), ';');
  // Seven records: the header row and one row per box.
  ASSERT_EQ(t.size(), 7U);
  const std::vector<std::string> header = {"Event",     "Heat",      "Heat name",  "Started",    "Rank",       "Box",
                                           "Dog",       "Status",    "Time",       "Time (s)",   "Time (ms)",  "Split",
                                           "Split (s)", "Split (ms)", "Dead heat", "Behind (s)", "Margin",     "Recording"};
  EXPECT_EQ(t[0], header);
  for (const auto& row : t) EXPECT_EQ(row.size(), header.size());
  // First: box 2, 29,870 + 120 ms box delay, split 12,340 + 120.
  const std::vector<std::string> first = {"'=cmd|' /C calc'!A0", "3", "Puppy Stakes", "2024-05-01 14:32:10", "1", "2",
                                          "Bella \"B\" Zo\xC3\xAB", "Time", "29,99", "29,99", "29990", "12,46",
                                          "12,46", "12460", "", "", "", "derby;3.xw3"};
  // The event name comes back with a leading apostrophe so a spreadsheet shows it as text, and the
  // start time comes back as yyyy-mm-dd hh:mm:ss. The leader has empty dead heat, behind and
  // margin fields.
  EXPECT_EQ(t[1], first);
  EXPECT_EQ(t[2][5], "6");
  EXPECT_EQ(t[2][4], "1");  // dead heat shares the rank
  // Box 6 shares box 2's time, so it is marked as a dead heat and 0,00 behind.
  EXPECT_EQ(t[2][14], "Yes");
  EXPECT_EQ(t[2][15], "0,00");
  const std::vector<std::pair<std::string, std::string>> statuses = {
      {"3", "Did not finish"}, {"5", "Disqualified"}, {"1", "No rank"}, {"4", "No time"}};
  // Rows 3 to 6 hold the untimed boxes, in the order did not finish, disqualified, no rank, no
  // time.
  for (std::size_t i = 0; i < statuses.size(); ++i) {
    EXPECT_EQ(t[3 + i][5], statuses[i].first);
    EXPECT_EQ(t[3 + i][7], statuses[i].second);
    EXPECT_EQ(t[3 + i][4], "") << "no rank number without a time";
    EXPECT_EQ(t[3 + i][9], "");
  }
}

TEST(HeatResultsCsv, plain_csv_has_decimal_points_commas_and_no_byte_order_mark) {
  // The default style uses a comma separator, decimal points and no byte order mark, and the heat
  // file starts at the Rank column, without the event columns.
  const std::string csv = heat_results_csv(day().heats.front(), CsvStyle{});
  ASSERT_EQ(csv.rfind("Rank,", 0), 0U);
  const Table t = read_csv(csv, ',');
  ASSERT_EQ(t.size(), 7U);
  EXPECT_EQ(t[1][2], "Bella \"B\" Zo\xC3\xAB");
  EXPECT_EQ(t[1][4], "29,99");  // the displayed text, quoted for its comma
  EXPECT_EQ(t[1][5], "29.99");
  EXPECT_EQ(t[0].size(), t[1].size());
}

}  // namespace
}  // namespace runora
