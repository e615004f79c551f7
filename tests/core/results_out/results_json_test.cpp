#include "results_out/results_json.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "results_fixture.h"
#include "support/temp_dir.h"

namespace runora {
namespace {

HeatResult every_status() {
  const test::HeatEntry heat = test::every_status_heat();
  Cls_XML_header header;
  test::fill_header(header, heat);
  Compensations c;
  c.box_delay = heat.box_delay;
  return heat_result(header, c, "Spring_Derby_3.xw3");
}

// The fixture was read line by line against the heat: DH shares rank 1, the split carries the box
// delay, every code has its status and no time, and the quote and the e-diaeresis of the dog's
// name survive as JSON.
TEST(HeatResultsJson, a_heat_with_every_status_and_a_dead_heat_matches_the_fixture) {
  const std::string fixture = std::string(RESULTS_OUT_FIXTURES) + "/heat_every_status.json";
  // After a deliberate change of the layout: RESULTS_OUT_WRITE_FIXTURE=1, then read the diff.
  if (std::getenv("RESULTS_OUT_WRITE_FIXTURE") != nullptr)
    test::write_file(fixture, heat_results_json(every_status(), JsonLayout::Indented));
  const std::string expected = test::read_file(fixture);
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(heat_results_json(every_status(), JsonLayout::Indented), expected);
}

TEST(HeatResultsJson, compact_form_is_one_line_with_the_same_members) {
  const std::string compact = heat_results_json(every_status(), JsonLayout::Compact);
  EXPECT_EQ(compact.find('\n'), std::string::npos);
  std::string indented = heat_results_json(every_status(), JsonLayout::Indented);
  // Taking the layout out of the indented form gives the compact one (no text holds ": " or a
  // line break).
  std::string stripped;
  bool in_string = false;
  for (std::size_t i = 0; i < indented.size(); ++i) {
    const char c = indented[i];
    if (c == '"' && (i == 0 || indented[i - 1] != '\\')) in_string = !in_string;
    if (!in_string && (c == '\n' || c == ' ')) continue;
    stripped.push_back(c);
  }
  EXPECT_EQ(stripped, compact);
}

TEST(JsonString, escapes_what_json_requires_and_repairs_broken_utf8) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain", "\"plain\""},
      {"say \"hi\"\\", "\"say \\\"hi\\\"\\\\\""},
      {"tab\tnew\nline\r", "\"tab\\tnew\\nline\\r\""},
      {std::string("nul\0x", 5), "\"nul\\u0000x\""},
      {"\x1f\x7f", "\"\\u001f\\u007f\""},
      {"Zo\xC3\xAB \xE2\x82\xAC \xF0\x9F\x90\x95", "\"Zo\xC3\xAB \xE2\x82\xAC \xF0\x9F\x90\x95\""},
      {"latin1 \xEB", "\"latin1 \xEF\xBF\xBD\""},
      {"overlong \xC0\xAF", "\"overlong \xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"surrogate \xED\xA0\x80", "\"surrogate \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"cut \xE2\x82", "\"cut \xEF\xBF\xBD\xEF\xBF\xBD\""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(json_string(in), out) << in;
}

TEST(HeatStateJson, names_the_state_and_the_heat) {
  const std::string json = heat_state_json(every_status(), "started");
  EXPECT_NE(json.find("\"format\":\"runora-heat-state\""), std::string::npos);
  EXPECT_NE(json.find("\"state\":\"started\""), std::string::npos);
  EXPECT_NE(json.find("\"heat\":{\"id\":\"3\",\"name\":\"Puppy Stakes\""), std::string::npos);
  EXPECT_EQ(json.find("\"results\""), std::string::npos);
}

}  // namespace
}  // namespace runora
