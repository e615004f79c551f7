/*
 * Checks layout_print_frame, which places a heat's title, heat line, frame picture or photo
 * series, results table and footer on an A4 or Letter sheet. The tests measure text through
 * FixedMeasure, so positions follow from string length alone. heat() builds the input,
 * test::ranked builds its rows, and expect_sheet_in_bounds checks every layout against the margins
 * and the table. The edge cases push names, pictures, delays and series past their usual sizes,
 * and each runs on both pages.
 */
#include "print/print_frame_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "print/print_texts.h"
#include "sheet_rows.h"

namespace runora {
namespace {

// Every character 0.6 of the size wide, lines 1.15 of it high; underlining and style change nothing.
class FixedMeasure : public SheetTextMeasure {
 public:
  // Width counts bytes, not characters, so a multi-byte UTF-8 letter measures wider than an ASCII
  // one.
  double width(const SheetFont& font, const std::string& text) const override {
    return static_cast<double>(text.size()) * font.size * kTwipsPerPoint * 0.6;
  }
  double line_height(const SheetFont& font) const override { return font.size * kTwipsPerPoint * 1.15; }
};

// Width and height of the page, then the printable width and height: the page less a margin of 340
// on each side for A4 and 360 for Letter.
constexpr SheetPage kA4{11906, 16838, 11906 - 2 * 340, 16838 - 2 * 340};
constexpr SheetPage kLetter{12240, 15840, 12240 - 2 * 360, 15840 - 2 * 360};

// Four dogs. Bolt and Comet share 30'010 and Comet is marked dead heat, and only Swift Lad has a
// split. The same box_delay goes into the rows and into the input, so the table's times and the
// "Box delay" line agree.
PrintFrameInput heat(bool series = false, std::int32_t box_delay = 0) {
  PrintFrameInput in;
  in.series = series;
  in.event_name = "Spring Cup";
  in.heat_number = "3";
  in.heat_name = "Final";
  in.heat_started = "2026-12-12 14:05:00";
  in.rows = test::ranked({{3, "Swift Lad", 29'870, 12'340},
                          {1, "Bolt", 30'010, 0},
                          {5, "Comet", 30'010, 0, true},
                          {2, "Dash", 31'200, 0}},
                         box_delay);
  in.box_delay = box_delay;
  in.elapsed_label = " 00:29,87";
  in.file_path = "/races/Spring Cup_Final.xw3";
  in.printed_by = "Printed by Runora_HDMI version 1.0.0 at: 2026-12-12 16:31:36";
  in.printer_name = "Office";
  in.picture_width = 400;
  in.picture_height = 720;
  return in;
}

// Returns the first text that begins with start, since rfind at 0 is a prefix test, or nullptr
// when none does. "Spring Cup" finds the title because the title comes before any other text
// starting that way.
const SheetText* find_text(const SheetLayout& s, const std::string& start) {
  const auto it = std::find_if(s.texts.begin(), s.texts.end(),
                               [&](const SheetText& t) { return t.text.rfind(start, 0) == 0; });
  return it == s.texts.end() ? nullptr : &*it;
}

// The box a text takes up under the given measure: from its x, y to x plus its width and y plus
// one line height.
SheetRect box_of(const SheetText& t, const SheetTextMeasure& m) {
  return {t.x, t.y, t.x + m.width(t.font, t.text), t.y + m.line_height(t.font)};
}

SheetRect box_of(const SheetPicture& p) { return {p.x, p.y, p.x + p.width, p.y + p.height}; }

// A text counts as a table line only if its top lies in [top, bottom) and it starts exactly at the
// table's left edge. Any other text that touches the table fails the check.
bool in_table(const SheetLayout& s, const SheetText& t) {
  return t.y >= s.table.top && t.y < s.table.bottom && t.x == s.table.left;
}

// Everything on the page, inside the margins, and nothing but the table's own lines on the table.
void expect_sheet_in_bounds(const SheetLayout& s, const SheetPage& page, const char* what) {
  const FixedMeasure m;
  // On A4 this is round(1190.6) = 1191. The right limit is then min(11906 − 1191, 11226) = 10715.
  // On Letter it is min(12240 − 1224, 11520) = 11016.
  const double margin = std::round(0.1 * page.width);
  const double right = std::min(page.width - margin, page.printable_width);
  for (const SheetText& t : s.texts) {
    const SheetRect r = box_of(t, m);
    EXPECT_GE(r.left, margin) << what << ": " << t.text;
    // The 1e-6 allows for floating-point rounding when a text ends exactly on the limit.
    EXPECT_LE(r.right, right + 1e-6) << what << ": " << t.text;
    EXPECT_GE(r.top, 0) << what << ": " << t.text;
    EXPECT_LE(r.bottom, page.printable_height + 1e-6) << what << ": " << t.text;
    if (!in_table(s, t)) {
      EXPECT_FALSE(r.intersects(s.table)) << what << ": text on the table: " << t.text;
    }
  }
  for (const SheetPicture& p : s.pictures) {
    EXPECT_FALSE(box_of(p).intersects(s.table)) << what << ": picture " << p.picture << " on the table";
    EXPECT_LE(p.x + p.width, right + 1e-6) << what;
    EXPECT_GT(p.width, 0) << what;
  }
}

// The expected list follows the order of s.texts, so it checks both the content and the order of
// drawing. "00,00" stands for a missing split. Bolt and Comet share rank 2, and Dash follows as 3.
TEST(LayoutPrintFrame, single_frame_reads_top_to_bottom_on_A4_and_Letter) {
  for (const SheetPage& page : {kA4, kLetter}) {
    const FixedMeasure m;
    const SheetLayout s = layout_print_frame(heat(), page, m);
    std::vector<std::string> order;
    for (const SheetText& t : s.texts) order.push_back(t.text);
    const std::vector<std::string> expected = {
        "Spring Cup",
        "Heat: 3 Final at: 2026-12-12 14:05:00",
        "Elapsed time :  00:29,87",
        "  Dog Name                        Split Time",
        "1  3  Swift Lad                   00:12,34 00:29,87",
        "2  1  Bolt                        00,00 00:30,01",
        "2  5  Comet                       00,00 00:30,01 Dead heat",
        "3  2  Dash                        00,00 00:31,20",
        "File name: Spring Cup_Final.xw3",
        "Runora dog race timing system",
        "Printed by Runora_HDMI version 1.0.0 at: 2026-12-12 16:31:36 printer: Office",
    };
    EXPECT_EQ(order, expected);
    expect_sheet_in_bounds(s, page, page.width == kA4.width ? "A4" : "Letter");

    const double margin = std::round(0.1 * page.width);
    const SheetText* title = find_text(s, "Spring Cup");
    EXPECT_EQ(title->font.size, 36);
    EXPECT_TRUE(title->font.bold);
    // 5 % of the height: 841.9 on A4, 792 on Letter.
    EXPECT_DOUBLE_EQ(title->y, 0.05 * page.height);
    EXPECT_DOUBLE_EQ(title->x, margin);
    // On A4 the table starts at 0.73 × 16838 = 12291.74.
    EXPECT_DOUBLE_EQ(s.table.top, 0.73 * page.height);
    // At 90 % of the height, or just above where a printer's printable area ends.
    EXPECT_NEAR(find_text(s, "File name: ")->y, 0.9 * page.height, 20);
    EXPECT_TRUE(find_text(s, "2  5  Comet")->font.italic);
    EXPECT_FALSE(find_text(s, "2  1  Bolt")->font.italic);
    EXPECT_TRUE(find_text(s, "  Dog Name")->font.underline);
    EXPECT_EQ(find_text(s, "  Dog Name")->font.name, "Courier New");
    // With box_delay 0 the sheet has no delay line.
    EXPECT_EQ(find_text(s, "Box delay"), nullptr);

    // The frame under the heat line, the elapsed time under the frame, both above the table.
    ASSERT_EQ(s.pictures.size(), 1u);
    const SheetPicture& frame = s.pictures[0];
    const SheetText* heat_line = find_text(s, "Heat: ");
    // The picture starts below the bottom of the heat line, not just below its top.
    EXPECT_GT(frame.y, heat_line->y + m.line_height(heat_line->font));
    // The frame is indented 100 past the margin: x = 1291 on A4.
    EXPECT_DOUBLE_EQ(frame.x, margin + 100);
    // The picture keeps the 400 × 720 aspect ratio of its source.
    EXPECT_NEAR(frame.width / frame.height, 400.0 / 720.0, 1e-9);
    const SheetText* elapsed = find_text(s, "Elapsed time");
    EXPECT_GT(elapsed->y, frame.y + frame.height);
    EXPECT_LT(elapsed->y + m.line_height(elapsed->font), s.table.top);

    // The footer's rule runs from margin to margin under the file name.
    ASSERT_EQ(s.lines.size(), 1u);
    EXPECT_DOUBLE_EQ(s.lines[0].x1, margin);
    EXPECT_DOUBLE_EQ(s.lines[0].x2, page.width - margin);
    EXPECT_GT(s.lines[0].y1, find_text(s, "File name: ")->y);
  }
}

// A picture that fits is not enlarged to fill the space above the table.
TEST(LayoutPrintFrame, a_small_frame_prints_at_its_screen_size) {
  PrintFrameInput in = heat();
  in.picture_width = 160;
  in.picture_height = 120;
  const SheetLayout s = layout_print_frame(in, kA4, FixedMeasure());
  ASSERT_EQ(s.pictures.size(), 1u);
  // 160 × 120 pixels come to 0.9 × 2400 = 2160 wide and 0.9 × 1800 = 1620 high.
  EXPECT_DOUBLE_EQ(s.pictures[0].width, 0.06 * 15 * 160 * 15);
  EXPECT_DOUBLE_EQ(s.pictures[0].height, 0.06 * 15 * 120 * 15);
}

// Each case runs on both pages: first the general bounds check, then the case's own check.
TEST(LayoutPrintFrame, edge_cases) {
  const FixedMeasure m;
  struct Case {
    const char* name;
    PrintFrameInput input;
    std::function<void(const SheetLayout&)> check;
  };
  PrintFrameInput long_event = heat();
  long_event.event_name = "The Grand International Greyhound Derby of the Northern Counties, Second Evening";
  PrintFrameInput absurd_event = heat();
  // 3000 wide letters cannot fit at any font size.
  absurd_event.event_name = std::string(3000, 'W');
  PrintFrameInput long_heat = heat();
  long_heat.heat_name = std::string(400, 'H');
  PrintFrameInput delay = heat(false, 250);
  PrintFrameInput third_without_time = heat(true);
  // Box 6 has time 0, which test::ranked turns into not_set, so the series stops after two dogs.
  third_without_time.rows = test::ranked({{4, "A", 29'000, 0}, {2, "B", 30'000, 0}, {6, "C", 0, 0}});
  PrintFrameInput six = heat(true);
  six.rows = test::ranked(
      {{1, "A", 1, 0}, {2, "B", 2, 0}, {3, "C", 3, 0}, {4, "D", 4, 0}, {5, "E", 5, 0}, {6, "F", 6, 0}});
  PrintFrameInput split_series = heat(true);
  // The rows from heat(true) give a split only to Swift Lad.
  split_series.split = true;
  PrintFrameInput huge_picture = heat();
  huge_picture.picture_width = 1920;
  huge_picture.picture_height = 1080;
  // Two 40-letter names tie at 629'870, the second marked dead heat, with box delay 250.
  PrintFrameInput long_names = heat(false, 250);
  long_names.rows = test::ranked({{1, std::string(40, 'N'), 629'870, 612'340},
                                  {2, std::string(40, 'M'), 629'870, 0, true},
                                  {3, "C", 630'000, 0},
                                  {4, "D", 640'000, 0},
                                  {5, "E", 650'000, 0},
                                  {6, "F", 660'000, 0}},
                                 250);

  const Case cases[] = {
      {"long event name shrinks inside the margins", long_event,
       [&](const SheetLayout& s) {
         const SheetText* t = find_text(s, "The Grand");
         ASSERT_NE(t, nullptr);
         EXPECT_LT(t->font.size, 36);
         // The message passed to EXPECT_EQ states the rule: the name keeps every character and
         // only its size goes down.
         EXPECT_EQ(t->text, long_event.event_name) << "shrunk, not cut";
       }},
      {"an event name too long for any size is cut short with dots", absurd_event,
       [&](const SheetLayout& s) {
         // The title is the first text, and it begins with W's rather than any known prefix, so it
         // is taken by position.
         const SheetText& t = s.texts.front();
         EXPECT_EQ(t.text.substr(t.text.size() - 3), "...");
         // The cut text keeps more than the dots, so some of the name is left.
         EXPECT_GT(t.text.size(), 10u);
       }},
      {"long heat name shrinks", long_heat,
       [&](const SheetLayout& s) { EXPECT_LT(find_text(s, "Heat: ")->font.size, 18); }},
      {"box delay 250: its line in italics and every time with the delay", delay,
       [&](const SheetLayout& s) {
         const SheetText* t = find_text(s, "Box delay = ");
         ASSERT_NE(t, nullptr);
         EXPECT_EQ(t->text, "Box delay = 250 ms");
         EXPECT_TRUE(t->font.italic);
         EXPECT_LT(t->y, s.table.bottom);
         // With the delay, 12'340 + 250 = 12'590 prints as 00:12,59 and 29'870 + 250 = 30'120 as
         // 00:30,12.
         EXPECT_NE(find_text(s, "1  3  Swift Lad                   00:12,59 00:30,12"), nullptr);
       }},
      {"goal series where the third dog has no time: two thumbnails in one row", third_without_time,
       [&](const SheetLayout& s) {
         ASSERT_EQ(s.pictures.size(), 2u);
         EXPECT_EQ(s.pictures[0].picture, 0);
         EXPECT_EQ(s.pictures[1].picture, 1);
         EXPECT_DOUBLE_EQ(s.pictures[0].y, s.pictures[1].y);
         // Thumbnails in a row are 100 apart.
         EXPECT_DOUBLE_EQ(s.pictures[1].x, s.pictures[0].x + s.pictures[0].width + 100);
         EXPECT_NE(find_text(s, "Goal photos"), nullptr);
         // elapsed_label is still set in the input, yet a series sheet has no elapsed line.
         EXPECT_EQ(find_text(s, "Elapsed time"), nullptr);
       }},
      {"six dogs: two rows of three", six,
       [&](const SheetLayout& s) {
         ASSERT_EQ(s.pictures.size(), 6u);
         EXPECT_DOUBLE_EQ(s.pictures[3].x, s.pictures[0].x);
         // The fourth picture starts a second row under the first, 100 below it.
         EXPECT_DOUBLE_EQ(s.pictures[3].y, s.pictures[0].y + s.pictures[0].height + 100);
         EXPECT_GT(s.pictures[0].y, find_text(s, "Goal photos")->y);
       }},
      {"split series heading", split_series,
       [&](const SheetLayout& s) {
         EXPECT_NE(find_text(s, "Split photos"), nullptr);
         // The split series stops at the first dog without a split, which is Bolt.
         EXPECT_EQ(s.pictures.size(), 1u) << "only the first dog has a split";
       }},
      {"a full-HD frame is made smaller to stay above the table", huge_picture,
       [&](const SheetLayout& s) {
         ASSERT_EQ(s.pictures.size(), 1u);
         // The picture is made smaller but keeps its 1920:1080 aspect ratio.
         EXPECT_NEAR(s.pictures[0].width / s.pictures[0].height, 1920.0 / 1080.0, 1e-9);
       }},
      {"long names, dead heat and hour times make the table's font smaller", long_names,
       [&](const SheetLayout& s) {
         // The tie at 629'870 puts both long-named dogs at rank 1, so box 2's row begins "1  2".
         const SheetText* row = find_text(s, "1  2  MMM");
         ASSERT_NE(row, nullptr);
         EXPECT_LT(row->font.size, 18);
         // The name column is cut, but the row still ends with the whole " Dead heat".
         EXPECT_EQ(row->text.substr(row->text.size() - 10), " Dead heat");
         EXPECT_EQ(row->font.size, find_text(s, "  Dog Name")->font.size) << "one size: the columns align";
       }},
  };
  for (const Case& c : cases) {
    for (const SheetPage& page : {kA4, kLetter}) {
      const SheetLayout s = layout_print_frame(c.input, page, m);
      // The trace is set before the checks, so any failure they report names its case.
      SCOPED_TRACE(c.name);
      expect_sheet_in_bounds(s, page, c.name);
      c.check(s);
    }
  }
}

// The printable height ends 10 % above the page bottom, so the footer cannot sit at its usual 90
// %.
TEST(LayoutPrintFrame, footer_stays_inside_a_short_printable_area) {
  SheetPage page = kA4;
  page.printable_height = 0.9 * page.height;  // a printer that cannot print the last tenth
  const SheetLayout s = layout_print_frame(heat(false, 250), page, FixedMeasure());
  expect_sheet_in_bounds(s, page, "short printable area");
  // The file name line moves up to stay above the 90 % line.
  EXPECT_LT(find_text(s, "File name: ")->y, 0.9 * page.height);
}

}  // namespace
}  // namespace runora
