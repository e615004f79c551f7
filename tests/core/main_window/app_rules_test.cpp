// Rules of the main window that need no display: the new recording's path, the debounces, the
// lamp disc, the layout and the texts of a running heat.
#include <gtest/gtest.h>

#include "main_window/arrange_form_layout.h"
#include "main_window/click_debounce.h"
#include "main_window/heat_texts.h"
#include "main_window/lamp_disc.h"
#include "main_window/new_recording_path.h"

namespace runora {
namespace {

TEST(NewRecordingPath, replaces_colons_dashes_and_commas_in_the_file_name_only) {
  const DateTimeParts when{2019, 5, 1, 14, 3, 7};
  EXPECT_EQ(new_recording_path("/data/Races", "Spring Cup", "3", when),
            "/data/Races/Spring Cup_3_2019_05_01 14_03_07.xw3");
  // The folder is where the operator chose to record; it is used as it stands.
  EXPECT_EQ(new_recording_path("/data/race-days,2019/", "Cup-Final", "1", when),
            "/data/race-days,2019/Cup_Final_1_2019_05_01 14_03_07.xw3");
  EXPECT_EQ(new_recording_file_name("No event", "12", {2020, 12, 31, 23, 59, 59}),
            "No event_12_2020_12_31 23_59_59.xw3");
}

TEST(ClickDebounce, start_buttons_need_more_than_999_ms_capture_at_least_300_ms) {
  struct Case {
    std::int32_t gap;
    bool start_accepts;
    bool capture_accepts;
  };
  for (const Case c : {Case{500, false, true}, Case{999, false, true}, Case{1000, true, true}, Case{1200, true, true},
                       Case{299, false, false}, Case{300, false, true}}) {
    ClickDebounce start(999, true), capture(300, false);
    ASSERT_TRUE(start.accept(5000));
    ASSERT_TRUE(capture.accept(5000));
    EXPECT_EQ(start.accept(5000 + c.gap), c.start_accepts) << c.gap;
    EXPECT_EQ(capture.accept(5000 + c.gap), c.capture_accepts) << c.gap;
  }
  // A refused click does not move the mark: the next one is measured from the last accepted.
  ClickDebounce start(999, true);
  ASSERT_TRUE(start.accept(0));
  EXPECT_FALSE(start.accept(600));
  EXPECT_TRUE(start.accept(1001));
  // Across the timer's wrap.
  ClickDebounce wrap(999, true);
  ASSERT_TRUE(wrap.accept(2147483000));
  EXPECT_TRUE(wrap.accept(-2147483000 + 1000));
}

TEST(SettleRules, board_inputs_after_999_ms_capture_end_after_3_s) {
  EXPECT_FALSE(board_input_settled(10999, 10000));
  EXPECT_TRUE(board_input_settled(11000, 10000));
  EXPECT_FALSE(capture_end_settled(12999, 10000));
  EXPECT_TRUE(capture_end_settled(13000, 10000));
}

TEST(LampDisc, runs_from_inner_to_outer_colour) {
  const auto rings = lamp_disc_rings(rgb(255, 255, 255), rgb(15, 0, 0), 5);
  ASSERT_EQ(rings.size(), 5u);
  EXPECT_EQ(rings[0].red, 255);
  EXPECT_EQ(rings[0].green, 255);
  // Step of (15 - 255) / 5 = -48 red and -51 green per ring.
  EXPECT_EQ(rings[1].red, 207);
  EXPECT_EQ(rings[1].green, 204);
  EXPECT_EQ(rings[4].red, 63);
  EXPECT_EQ(rings[4].blue, 51);
  EXPECT_TRUE(lamp_disc_rings(0, 0, 0).empty());
}

TEST(ArrangeForm, controls_beside_the_taller_block) {
  // Frame display wider than the panel: the column goes beside the frame display.
  ArrangedForm a = Arrange_form_layout({0, 0, 800, 600}, {0, 0, 500, 70}, {0, 0, 300, 700}, 30);
  EXPECT_EQ(a.settimes.top, 601);
  EXPECT_EQ(a.controls.left, 801);
  EXPECT_EQ(a.window_width, 801 + 300 + kArrangeRightMarginPx);
  EXPECT_EQ(a.window_height, 700 + 30);
  // Narrow frame display, tall column: beside the panel.
  a = Arrange_form_layout({0, 0, 273, 600}, {0, 0, 560, 70}, {0, 0, 300, 700}, 0);
  EXPECT_EQ(a.controls.left, 561);
  // Narrow frame display, short column: beside the frame display.
  a = Arrange_form_layout({0, 0, 273, 600}, {0, 0, 560, 70}, {0, 0, 300, 400}, 0);
  EXPECT_EQ(a.controls.left, 274);
  EXPECT_EQ(a.window_height, 671);
}

TEST(HeatTexts, heat_length_only_for_a_positive_number_of_metres) {
  EXPECT_EQ(heat_length_text("480"), "480 m");
  EXPECT_EQ(heat_length_text("0480"), "480 m");
  for (const char* none : {"000", "0", "", "-5", "480m", " 480", "abc"}) EXPECT_EQ(heat_length_text(none), "") << none;
}

TEST(HeatTexts, size_format_line_and_rate) {
  EXPECT_EQ(recording_size_text(1, 12897484), "1/ 12.3 MB");
  EXPECT_EQ(recording_size_text(0, 0), "0/ 0.0 MB");
  EXPECT_EQ(capture_format_text("1920*1080", 200), "1920*1080, 50 fps");
  EXPECT_EQ(capture_format_text("720*576", 401), "720*576, 24 fps");
  EXPECT_FALSE(capture_format_text("720*576", 0));
  EXPECT_FALSE(capture_format_text("720*576", -40));
  EXPECT_EQ(goal_line_text(10, 0, -3, 880), "10,0,-3,880");
}

}  // namespace
}  // namespace runora
