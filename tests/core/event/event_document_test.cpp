/*
 * Checks EventDocument, the in-memory race card. It covers the new card built by
 * Create_Runora_Race_File, reads that give an empty string for anything missing or out of range,
 * and writes that throw a Failure when the card lacks the element. It also checks load and
 * serialise round trips. A file from another tool must keep every element and comment, while
 * saving rewrites it as ISO-8859-1. Text beyond Latin-1 becomes question marks and long text is
 * cut at kEvent_field_max_chars. Refused input must leave the document empty. The file also tests
 * is_latin1_text, new_event_file_path and fill_sample_race_card.
 */
#include "event/event_document.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "event/event_file_name.h"
#include "event/sample_race_card.h"
#include "infra/failure.h"
#include "recording/latin1_text.h"

namespace runora {
namespace {

// Restarts the search one byte after each hit, so overlapping matches all count: "aaa" holds "aa"
// twice, at 0 and at 1.
std::size_t count_of(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The card is compared byte for byte: the declaration and every leaf end with CRLF, but opening
// heat and box tags follow the previous tag directly.
TEST(EventDocument, new_race_card_has_the_element_tree_and_layout_in_order) {
  EventDocument doc;
  doc.Create_Runora_Race_File("2024-05-01 19:00:00");
  const std::string text = doc.serialise();
  // The six empty leaves each box carries, each followed by CRLF, reused for every box in the
  // expected text.
  const std::string box_leaves =
      "<dog_name/>\r\n<dog_weight/>\r\n<dog_heat_time/>\r\n<dog_heat_rank/>\r\n<dog_heat_split_time/>\r\n"
      "<dog_heat_split_rank/>\r\n";
  const std::string head =
      "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n"
      "<Runora_event_file><!--XML file containing Runora event definition file, created at: 2024-05-01 19:00:00-->\r\n"
      "<event_name/>\r\n<event_date/>\r\n<event_day/>\r\n<event_venue/>\r\n"
      "<heat id=\"1\"><heat_time/>\r\n<heat_length/>\r\n<heat_description/>\r\n<heat_name/>\r\n"
      "<box id=\"1\">" + box_leaves + "</box><box id=\"2\">" + box_leaves + "</box>";
  // Only the prefix up to the second box of heat 1 is compared exactly; the rest is checked by
  // counts and the tail.
  EXPECT_EQ(text.substr(0, head.size()), head);
  // No text between heats or between boxes; the card ends with heat 100, box 8.
  EXPECT_NE(text.find("</box></heat><heat id=\"2\"><heat_time/>"), std::string::npos);
  const std::string tail = "<box id=\"8\">" + box_leaves + "</box></heat></Runora_event_file>\r\n";
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  EXPECT_NE(text.find("<heat id=\"100\">"), std::string::npos);
  // 100 heats of 8 boxes give 800 box tags, and since every heat ends with box 8, that tag appears
  // exactly 100 times.
  EXPECT_EQ(count_of(text, "<heat id="), 100u);
  EXPECT_EQ(count_of(text, "<box id="), 800u);
  EXPECT_EQ(count_of(text, "<box id=\"8\">"), 100u);
  EXPECT_EQ(text.find("</heat>\r\n<heat"), std::string::npos);
  EXPECT_EQ(text.find("</box>\r\n"), std::string::npos);
}

TEST(EventDocument, reads_give_the_text_or_empty_for_missing_and_out_of_range) {
  EventDocument doc;
  // The loaded text has heat 3 twice, a heat 101 and a box 9, none of which a new card would hold,
  // to show how reads choose and bound their element.
  ASSERT_TRUE(doc.load(
      "<Runora_event_file><event_name>Spring Cup</event_name>"
      "<heat id=\"3\"><heat_time>19:30</heat_time><heat_name>Final</heat_name>"
      "<box id=\"2\"><dog_name>Rapid Ruby</dog_name></box><box id=\"9\"><dog_name>Ghost</dog_name></box></heat>"
      "<heat id=\"101\"><heat_name>Beyond</heat_name></heat>"
      "<heat id=\"3\"><heat_name>Second heat 3</heat_name></heat></Runora_event_file>"));
  // Each case stores the read's result when the array is built, so every read runs before any
  // comparison; what labels a failing case.
  struct Case {
    const char* what;
    std::string got;
    const char* expected;
  } cases[] = {
      {"event name", doc.Event_name(), "Spring Cup"},
      {"day element missing", doc.Get_day(), ""},
      {"heat name, first match", doc.Heat_Name(3), "Final"},
      {"heat time", doc.Heat_time(3), "19:30"},
      {"heat length element missing", doc.Heat_Length(3), ""},
      {"heat missing", doc.Heat_Name(4), ""},
      {"dog", doc.Reg_Dog_Name(3, 2), "Rapid Ruby"},
      {"box missing", doc.Reg_Dog_Name(3, 1), ""},
      {"box 9 is out of range even when a file has it", doc.Reg_Dog_Name(3, 9), ""},
      {"heat 101 is out of range even when a file has it", doc.Heat_Name(101), ""},
      {"heat 0", doc.Heat_Name(0), ""},
      {"negative heat", doc.Reg_Dog_Name(-1, 1), ""},
  };
  // Expected: the first heat 3 wins, so "Second heat 3" is never returned, and heats outside
  // 1..100 and boxes outside 1..8 read empty even though the file has them.
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;

  // A default-constructed document has no tree at all: reads give empty and serialise gives an
  // empty string, not a bare declaration.
  EventDocument none;
  EXPECT_EQ(none.Event_name(), "");
  EXPECT_EQ(none.Reg_Dog_Name(1, 1), "");
  EXPECT_EQ(none.serialise(), "");
}

TEST(EventDocument, writes_land_in_their_element_and_fail_for_elements_the_card_has_not) {
  EventDocument doc;
  doc.Create_Runora_Race_File("now");
  doc.Event_name("Spring Cup");
  doc.Get_day("Sunday");
  // Heat 100 is the last heat the card has, so this write must succeed.
  doc.Heat_Name(100, "Last");
  doc.Heat_Length(7, "480");
  doc.Heat_time(7, "20:15");
  doc.Reg_Dog_Name(7, 8, "Box Eight");
  // A second write to the same element replaces the first value rather than adding a sibling.
  doc.Reg_Dog_Name(7, 8, "Box Eight again");
  EventDocument back;
  ASSERT_TRUE(back.load(doc.serialise()));
  EXPECT_EQ(back.Event_name(), "Spring Cup");
  EXPECT_EQ(back.Get_day(), "Sunday");
  EXPECT_EQ(back.Heat_Name(100), "Last");
  EXPECT_EQ(back.Heat_Length(7), "480");
  EXPECT_EQ(back.Heat_time(7), "20:15");
  EXPECT_EQ(back.Reg_Dog_Name(7, 8), "Box Eight again");

  // Unary plus turns each captureless lambda into a plain function pointer, so the three share one
  // type and fit one initializer list; heat 101, box 9 and heat 0 lie outside the card.
  for (auto write : {+[](EventDocument& d) { d.Heat_Name(101, "x"); }, +[](EventDocument& d) { d.Reg_Dog_Name(1, 9, "x"); },
                     +[](EventDocument& d) { d.Reg_Dog_Name(0, 1, "x"); }}) {
    try {
      write(doc);
      // Reached only when the write did not throw.
      ADD_FAILURE() << "a write to a missing element must fail";
    } catch (const Failure& f) {
      EXPECT_EQ(f.number(), event_failure::missing_element);
    }
  }
  EventDocument none;
  // With no tree even a top-level element is missing, so the write throws as well.
  EXPECT_THROW(none.Event_name("x"), Failure);
}

TEST(EventDocument, a_file_of_another_tool_keeps_every_value_and_is_written_as_latin1) {
  // UTF-8 as declared, with weights, results, boxes 7 and 8, an element of its own and a comment.
  const std::string foreign =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<Runora_event_file>\n  <!-- made by the club's own program -->\n"
      "  <event_name>Caf\xC3\xA9 Cup</event_name><sponsor>Acme</sponsor>\n"
      "  <heat id=\"1\"><heat_name>Opener</heat_name>\n"
      "    <box id=\"1\"><dog_name>Zo\xC3\xAB</dog_name><dog_weight>31.5</dog_weight><dog_heat_time>29.81</dog_heat_time>"
      "<dog_heat_rank>1</dog_heat_rank></box>\n"
      "    <box id=\"7\"><dog_name>Reserve</dog_name></box>\n"
      "  </heat>\n</Runora_event_file>\n";
  EventDocument doc;
  ASSERT_TRUE(doc.load(foreign));
  // Reads give UTF-8 whatever encoding the file declared.
  EXPECT_EQ(doc.Event_name(), "Caf\xC3\xA9 Cup");
  doc.Reg_Dog_Name(1, 1, "Zo\xC3\xAB Two");
  const std::string saved = doc.serialise();
  // rfind with position 0 can only match at the start, so this is a prefix check; the declaration
  // is rewritten from UTF-8 to iso-8859-1.
  EXPECT_EQ(saved.rfind("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n", 0), 0u);
  EXPECT_NE(saved.find("Caf\xE9 Cup"), std::string::npos) << "one Latin-1 byte per character";
  for (const char* kept : {"<dog_weight>31.5</dog_weight>", "<dog_heat_time>29.81</dog_heat_time>",
                           "<dog_heat_rank>1</dog_heat_rank>", "<sponsor>Acme</sponsor>",
                           "<!-- made by the club's own program -->", "<dog_name>Reserve</dog_name>",
                           "\n    <box id=\"7\">"})
    EXPECT_NE(saved.find(kept), std::string::npos) << kept;

  EventDocument again;
  ASSERT_TRUE(again.load(saved));
  EXPECT_EQ(again.Reg_Dog_Name(1, 1), "Zo\xC3\xAB Two");
  EXPECT_EQ(again.Reg_Dog_Name(1, 7), "Reserve");
  // Loading the saved Latin-1 text and saving again must give identical bytes, so the conversion
  // and layout are stable.
  EXPECT_EQ(again.serialise(), saved) << "a second save changes nothing";
}

TEST(EventDocument, characters_beyond_latin1_become_question_marks_and_huge_texts_are_cut) {
  EventDocument doc;
  doc.Create_Runora_Race_File("now");
  doc.Reg_Dog_Name(1, 1, "\xC5\x81ukasz \xE2\x82\xAC");  // Łukasz €
  // 3u << 20 is 3,145,728 characters, far above kEvent_field_max_chars, so the stored text is cut
  // to exactly the limit.
  doc.Heat_Name(1, std::string(3u << 20, 'x'));
  EventDocument back;
  ASSERT_TRUE(back.load(doc.serialise()));
  EXPECT_EQ(back.Reg_Dog_Name(1, 1), "?ukasz ?");
  EXPECT_EQ(back.Heat_Name(1).size(), kEvent_field_max_chars);
  // Cut at a character, not inside one.
  doc.Heat_Name(2, std::string(kEvent_field_max_chars - 1, 'y') + "\xC3\xA9\xC3\xA9");
  EXPECT_EQ(doc.Heat_Name(2), std::string(kEvent_field_max_chars - 1, 'y') + "\xC3\xA9");
}

TEST(Latin1Names, only_names_latin1_keeps_whole_are_latin1) {
  struct Case {
    const char* text;
    bool latin1;
  } cases[] = {
      {"Rapid Ruby", true},        {"Zo\xC3\xAB", true},  {"Who? Me?", true}, {"", true},
      {"\xC5\x81ukasz", false},    {"Euro \xE2\x82\xAC", false}, {"Zo\xEB", false},  // a stray Latin-1 byte is no UTF-8
  };
  // Valid UTF-8 whose characters all lie in Latin-1 passes, the empty text passes, and a character
  // beyond Latin-1 or a byte that is not valid UTF-8 fails.
  for (const Case& c : cases) EXPECT_EQ(is_latin1_text(c.text), c.latin1) << c.text;
}

TEST(EventDocument, hostile_texts_are_refused_and_leave_nothing_behind) {
  std::string deep;
  // 100,000 nested elements, far deeper than load accepts, while the shallow document below shows
  // moderate nesting still loads.
  for (int i = 0; i < 100000; ++i) deep += "<a>";
  for (int i = 0; i < 100000; ++i) deep += "</a>";
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"not XML", "event name,Spring Cup\nheat,1\n"},
      {"unclosed", "<Runora_event_file><event_name>Cup"},
      {"only a comment", "<!-- nothing -->"},
      {"deep nesting", deep},
      {"binary", std::string("\x00\xFF\xFE<\x01", 5)},
  };
  // Each document first holds a full card, so a refused load must also discard what was there
  // before, not merely leave it unchanged.
  for (const Case& c : cases) {
    EventDocument doc;
    doc.Create_Runora_Race_File("now");
    EXPECT_FALSE(doc.load(c.text)) << c.what;
    EXPECT_TRUE(doc.empty()) << c.what;
    EXPECT_EQ(doc.serialise(), "") << c.what;
  }
  // Nesting within the limit is a document, whatever it holds.
  EventDocument shallow;
  EXPECT_TRUE(shallow.load("<a><b><c><d>x</d></c></b></a>"));
}

// new_event_file_path appends name then day, with no separator, and ".xml" to the folder, adding
// "/" when the folder lacks one. In name and day, ':', '-', '/' and ',' become '_', so "Cup: 1-2,
// final" gives "Cup_ 1_2_ final", while the folder's '-' and '.' stay.
TEST(EventFileName, new_file_name_replaces_separators_in_the_name_only) {
  struct Case {
    const char* folder;
    const char* name;
    const char* day;
    const char* expected;
  } cases[] = {
      {"/home/a-b/.local/share/runora/Runora Event Files/", "Spring Cup", "Sunday", "/home/a-b/.local/share/runora/Runora Event Files/Spring CupSunday.xml"},
      {"/data/Runora Event Files", "Cup: 1-2, final", "", "/data/Runora Event Files/Cup_ 1_2_ final.xml"},
      {"/data/", "Derby", "2024-05-01", "/data/Derby2024_05_01.xml"},
      {"/data/", "A/B", "12:00", "/data/A_B12_00.xml"},
  };
  for (const Case& c : cases) EXPECT_EQ(new_event_file_path(c.folder, c.name, c.day), c.expected) << c.name;
}

TEST(SampleRaceCard, six_heats_of_six_named_dogs_survive_the_file) {
  EventDocument doc;
  fill_sample_race_card(doc, "now", "Saturday");
  EventDocument back;
  ASSERT_TRUE(back.load(doc.serialise()));
  EXPECT_EQ(back.Event_name(), kSample_event_name);
  EXPECT_EQ(back.Get_day(), "Saturday");
  std::set<std::string> dogs;
  for (int heat = 1; heat <= kSample_heats; ++heat) {
    EXPECT_FALSE(back.Heat_Name(heat).empty()) << heat;
    EXPECT_FALSE(back.Heat_Length(heat).empty()) << heat;
    for (int box = 1; box <= kEvent_shown_boxes; ++box) dogs.insert(back.Reg_Dog_Name(heat, box));
  }
  // Set size equals heats times boxes only when no two dogs share a name; the next line rules out
  // an empty name being one of them.
  EXPECT_EQ(dogs.size(), static_cast<std::size_t>(kSample_heats * kEvent_shown_boxes)) << "every dog once";
  EXPECT_EQ(dogs.count(""), 0u);
  // The heat after the sample ones exists on the card but was left unnamed.
  EXPECT_EQ(back.Heat_Name(kSample_heats + 1), "");
}

}  // namespace
}  // namespace runora
