/*
 * Checks that collect_event_table reads every .xw3 entry of a folder, with the extension in either
 * case, and sorts each into a heat or into an unreadable list with a reason. It also checks that
 * event_groups puts the heats in running order. The fixture builds recordings from heat_of entries
 * and writes them in a file order unrelated to the running order, while damaged or foreign entries
 * are written as raw bytes. The compact JSON of the table is then checked to keep both the
 * unreadable list and the group order.
 */
#include "results_out/event_table.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "recording/xw3_layout.h"
#include "results_fixture.h"
#include "results_out/results_json.h"
#include "support/temp_dir.h"

namespace runora {
namespace {

test::HeatEntry heat_of(const std::string& event, const std::string& id, const std::string& started) {
  test::HeatEntry h;
  h.event = event;
  h.heat_id = id;
  h.heat_name = event + " heat " + id;
  h.started = started;
  // Box 1 gets a goal time of 30'000 ms plus the heat number, so heat 2 stores 30'002 and each
  // recording's time is its own; std::stoi skips leading blanks, which the tab-padded id in the
  // next test relies on.
  h.boxes = {{1, 30'000 + std::stoi(id), 0, 1}};
  return h;
}

TEST(CollectEventTable, groups_by_event_in_running_order_and_lists_what_cannot_be_read) {
  test::TempDir dir;
  // File names in an order unrelated to the running order.
  test::write_recording(dir.file("a.xw3"), heat_of("Evening", "2", "01.05.2024 19:10:00"));
  test::write_recording(dir.file("b.xw3"), heat_of("Morning", "10", "01.05.2024 11:30:00"));
  test::write_recording(dir.file("c.XW3"), heat_of("Morning", "2", "01.05.2024 10:05:00"));
  test::write_recording(dir.file("d.xw3"), heat_of("Evening", "1", "01.05.2024 19:00:00"));
  test::write_recording(dir.file("e.xw3"), heat_of("Morning", "2", "01.05.2024 09:40:00"));  // heat 2 re-run
  test::write_recording(dir.file("f.xw3"), heat_of("Morning", "11", ""));                   // never started
  test::write_file(dir.file("short.xw3"), "DAV3 and nothing more");
  test::write_file(dir.file("photo.xw3"), std::string(40'000, '\xFF'));
  // A sound container whose text is no heat header.
  const auto block = xw3::build_top_header_block("<?xml version=\"1.0\"?><playlist><song/></playlist>");
  test::write_file(dir.file("foreign.xw3"), std::string(block.begin(), block.end()));
  // The header claims more text than the block holds.
  auto lying = block;
  xw3::write_le32(lying, xw3::kHeaderTextLengthOffset, 40'000);
  test::write_file(dir.file("lying.xw3"), std::string(lying.begin(), lying.end()));
  // A directory carrying a recording's name is reported as unreadable, not skipped.
  std::filesystem::create_directory(dir.file("folder.xw3"));
  test::write_file(dir.file("notes.txt"), "not a recording and not listed");

  const EventTable table = collect_event_table(dir.path().string());
  // Six heats, a to f, including c.XW3 with its upper-case extension; the five damaged or foreign
  // entries and the .txt file are not heats.
  ASSERT_EQ(table.heats.size(), 6U);
  const std::vector<EventGroup> groups = event_groups(table);
  ASSERT_EQ(groups.size(), 2U);
  EXPECT_EQ(groups[0].event, "Morning");
  EXPECT_EQ(groups[1].event, "Evening");
  std::vector<std::string> morning;
  for (const HeatResult* h : groups[0].heats) morning.push_back(h->recording);
  // Heat 2 comes before heat 10 as a number, where text order would put "10" first; the two runs
  // of heat 2 follow their start times, 09:40 before 10:05.
  EXPECT_EQ(morning, (std::vector<std::string>{"e.xw3", "c.XW3", "b.xw3", "f.xw3"}));
  std::vector<std::string> evening;
  for (const HeatResult* h : groups[1].heats) evening.push_back(h->recording);
  EXPECT_EQ(evening, (std::vector<std::string>{"d.xw3", "a.xw3"}));
  // The box delay is each recording's own.
  EXPECT_EQ(groups[0].heats[0]->rows[0].time_text, "30,12");

  std::vector<std::pair<std::string, std::string>> unreadable;
  for (const auto& u : table.unreadable) unreadable.emplace_back(u.recording, u.reason);
  // Expected sorted by file name, each with the reason text the collector produces.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"folder.xw3", "not a regular file"},
      {"foreign.xw3", "not a heat recording (the header has no box 1 dog_heat_time)"},
      {"lying.xw3", "damaged header block: header text length 40000 is not between 0 and 32000"},
      {"photo.xw3", "not a recording (no DAV3 mark)"},
      {"short.xw3", "too short for a recording (21 bytes)"},
  };
  EXPECT_EQ(unreadable, expected);

  const std::string json = event_results_json(table, JsonLayout::Compact);
  EXPECT_NE(json.find("\"unreadable\":[{\"recording\":\"folder.xw3\""), std::string::npos);
  EXPECT_LT(json.find("\"event\":\"Morning\""), json.find("\"event\":\"Evening\""));
}

TEST(CollectEventTable, a_heat_number_with_blanks_around_it_is_ordered_as_a_number) {
  test::TempDir dir;
  test::write_recording(dir.file("a.xw3"), heat_of("Noon", "9", "01.05.2024 12:00:00"));
  // The id "\t8 " reads as 8, so this heat comes before heat 9 although it started half an hour
  // later: the heat number decides before the start time.
  test::write_recording(dir.file("b.xw3"), heat_of("Noon", "\t8 ", "01.05.2024 12:30:00"));
  const EventTable table = collect_event_table(dir.path().string());
  const std::vector<EventGroup> groups = event_groups(table);
  ASSERT_EQ(groups.size(), 1U);
  ASSERT_EQ(groups[0].heats.size(), 2U);
  EXPECT_EQ(groups[0].heats[0]->recording, "b.xw3");
  EXPECT_EQ(groups[0].heats[1]->recording, "a.xw3");
}

TEST(CollectEventTable, a_folder_that_cannot_be_listed_throws) {
  // A folder that does not exist throws the filesystem error rather than giving an empty table.
  EXPECT_THROW(collect_event_table("/no/such/folder/anywhere"), std::filesystem::filesystem_error);
}

}  // namespace
}  // namespace runora
