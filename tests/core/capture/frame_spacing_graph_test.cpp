#include "capture/frame_spacing_graph.h"

#include <gtest/gtest.h>

namespace runora {
namespace {

using namespace FrameSpacingGraph;

constexpr Bgr kBlack{0, 0, 0};

// The rows (from the top) of column x that hold the colour.
std::vector<std::int32_t> rows_of(const cDIBSection& p, std::int32_t x, Bgr colour) {
  std::vector<std::int32_t> rows;
  for (std::int32_t y = 0; y < p.Height(); ++y) {
    if (p.pixel(x, y) == colour) rows.push_back(y);
  }
  return rows;
}

class Graph : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(graph.Create(60, 120));
    Plot_Lines(graph, kLabel);
  }
  static constexpr std::int32_t kLabel = 14;
  cDIBSection graph;
};

TEST_F(Graph, reference_lines_lie_40_and_80_pixels_above_the_bottom_right_of_the_labels) {
  // Two rows each (pen width 2), only right of the labels.
  const std::int32_t x = 20;
  ASSERT_TRUE(graph.pixel(x, 120 - 40) == kLineColour || graph.pixel(x + 9, 120 - 40) == kLineColour);
  Draw_lines(graph, kLabel);
  EXPECT_EQ(rows_of(graph, x, kLineColour), (std::vector<std::int32_t>{39, 40, 79, 80}));
  EXPECT_TRUE(rows_of(graph, kLabel + 1, kLineColour).empty());
  EXPECT_EQ(rows_of(graph, kLabel + 2, kLineColour).size(), 4U);
}

TEST_F(Graph, a_40_ms_spacing_draws_a_bar_from_the_bottom_up_to_the_lower_line) {
  Plot_Delta(graph, 40, kLabel);
  const std::int32_t last = 59;
  const auto blue = rows_of(graph, last, kBarColour);
  ASSERT_FALSE(blue.empty());
  EXPECT_EQ(blue.back(), 119);
  // The bar's top pixel is covered by the lower reference line (row 80): the two meet.
  EXPECT_EQ(blue.front(), 81);
  EXPECT_EQ(graph.pixel(last, 80), kLineColour);
  EXPECT_EQ(graph.pixel(last, 78), kBlack);
}

TEST_F(Graph, every_frame_moves_the_history_one_pixel_to_the_left) {
  Plot_Delta(graph, 10, kLabel);
  Plot_Delta(graph, 100, kLabel);
  Plot_Delta(graph, 0, kLabel);
  EXPECT_EQ(rows_of(graph, 57, kBarColour).size(), 10U);
  EXPECT_EQ(rows_of(graph, 58, kBarColour).size(), 100U - 4U);  // less the two reference lines it crosses
  EXPECT_TRUE(rows_of(graph, 59, kBarColour).empty());          // no spacing, no bar
  EXPECT_EQ(graph.pixel(59, 100), kBlack);
}

TEST_F(Graph, spacings_beyond_the_graph_are_clipped_and_negative_ones_draw_nothing) {
  Plot_Delta(graph, 100000, kLabel);
  EXPECT_EQ(rows_of(graph, 59, kBarColour).size(), 120U - 4U);
  Plot_Delta(graph, -40, kLabel);
  EXPECT_TRUE(rows_of(graph, 59, kBarColour).empty());

  cDIBSection tiny;
  ASSERT_TRUE(tiny.Create(1, 30));  // lower than the lines: nothing outside is touched
  Plot_Lines(tiny, 0);
  Plot_Delta(tiny, 50, 0);
  EXPECT_EQ(rows_of(tiny, 0, kBarColour).size(), 30U);
  cDIBSection none;
  Plot_Delta(none, 40, 0);
  EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace runora
