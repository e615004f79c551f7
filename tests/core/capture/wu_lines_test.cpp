#include "capture/wu_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <utility>

namespace runora {
namespace {

constexpr Bgr kGreen{128, 255, 128};  // the goal line colour (red 128, green 255, blue 128)
constexpr Bgr kWhite{255, 255, 255};

// A surface that records every write, so a test sees which pixels the line touched and how.
class RecordingSurface {
 public:
  RecordingSurface(std::int32_t w, std::int32_t h, Bgr background) : w_(w), h_(h), background_(background) {}
  std::int32_t Width() const { return w_; }
  std::int32_t Height() const { return h_; }
  Bgr pixel(std::int32_t x, std::int32_t y) const {
    EXPECT_TRUE(x >= 0 && y >= 0 && x < w_ && y < h_) << "read outside at " << x << "," << y;
    const auto it = pixels_.find({x, y});
    return it == pixels_.end() ? background_ : it->second;
  }
  void set_pixel(std::int32_t x, std::int32_t y, Bgr c) {
    EXPECT_TRUE(x >= 0 && y >= 0 && x < w_ && y < h_) << "write outside at " << x << "," << y;
    pixels_[{x, y}] = c;
    ++writes_;
  }
  const std::map<std::pair<std::int32_t, std::int32_t>, Bgr>& written() const { return pixels_; }
  int writes() const { return writes_; }

 private:
  std::int32_t w_, h_;
  Bgr background_;
  std::map<std::pair<std::int32_t, std::int32_t>, Bgr> pixels_;
  int writes_ = 0;
};

TEST(WuLines, blend_rounds_half_to_even) {
  EXPECT_EQ(WuLines::blend(Bgr{255, 255, 255}, Bgr{0, 0, 0}, 0.5f), (Bgr{128, 128, 128}));  // 127.5 -> 128
  EXPECT_EQ(WuLines::blend(Bgr{1, 3, 0}, Bgr{0, 0, 0}, 0.5f), (Bgr{0, 2, 0}));              // 0.5 -> 0, 1.5 -> 2
  EXPECT_EQ(WuLines::blend(kGreen, kWhite, 0.0f), kGreen);
  EXPECT_EQ(WuLines::blend(kGreen, kWhite, 1.0f), kWhite);
}

TEST(WuLines, horizontal_line_of_width_two_covers_two_rows_and_rewrites_the_third) {
  RecordingSurface s(40, 40, kWhite);
  WuLines::draw_line(s, {10, 20}, {15, 20}, kGreen, 2);
  for (std::int32_t x = 10; x <= 15; ++x) {
    EXPECT_EQ(s.pixel(x, 19), kGreen) << x;
    EXPECT_EQ(s.pixel(x, 20), kGreen) << x;
    ASSERT_TRUE(s.written().contains({x, 21})) << x;  // written back with its own colour
    EXPECT_EQ(s.pixel(x, 21), kWhite) << x;
  }
  EXPECT_EQ(s.written().size(), 18u);  // 6 columns × 3 pixels, nothing else
}

TEST(WuLines, shallow_line_splits_the_edge_weight_between_rows) {
  // (0,0) to (4,2): in column 1, F = 0.5, so rows -1 and 1 are half line colour and row 0 solid.
  cDIBSection p;
  ASSERT_TRUE(p.Create(8, 8));
  p.Fill_with_RGB(0);  // black
  WuLines::draw_line(p, {0, 2}, {4, 4}, Bgr{200, 100, 255}, 2);  // the same line moved 2 rows down
  EXPECT_EQ(p.pixel(1, 1), (Bgr{100, 50, 128}));  // row -1 + 2; 127.5 rounds to 128
  EXPECT_EQ(p.pixel(1, 2), (Bgr{200, 100, 255}));
  EXPECT_EQ(p.pixel(1, 3), (Bgr{100, 50, 128}));
  // Column 2, F = 1: rows 0+2 and 2+2 get the edge weights 1 and 0.
  EXPECT_EQ(p.pixel(2, 2), (Bgr{200, 100, 255}));
  EXPECT_EQ(p.pixel(2, 3), (Bgr{200, 100, 255}));
  EXPECT_EQ(p.pixel(2, 4), (Bgr{0, 0, 0}));
}

TEST(WuLines, vertical_and_diagonal_lines_follow_the_steep_rule) {
  RecordingSurface vertical(20, 20, kWhite);
  WuLines::draw_line(vertical, {5, 2}, {5, 6}, kGreen, 2);
  for (std::int32_t y = 2; y <= 6; ++y) {
    EXPECT_EQ(vertical.pixel(4, y), kGreen);
    EXPECT_EQ(vertical.pixel(5, y), kGreen);
    EXPECT_TRUE(vertical.written().contains({6, y}));
  }
  EXPECT_EQ(vertical.written().size(), 15u);

  RecordingSurface diagonal(20, 20, kWhite);
  WuLines::draw_line(diagonal, {2, 2}, {6, 6}, kGreen, 2);
  for (std::int32_t s = 0; s <= 4; ++s) {  // one row per step, columns x-1 and x solid
    EXPECT_EQ(diagonal.pixel(1 + s, 2 + s), kGreen);
    EXPECT_EQ(diagonal.pixel(2 + s, 2 + s), kGreen);
  }
  EXPECT_EQ(diagonal.written().size(), 15u);
}

TEST(WuLines, swapping_the_ends_draws_the_same_pixels) {
  const std::pair<LinePoint, LinePoint> lines[] = {
      {{3, 17}, {31, 5}}, {{4, 1}, {9, 30}}, {{30, 30}, {2, 3}}, {{0, 10}, {39, 11}}};
  for (const auto& [a, b] : lines) {
    RecordingSurface forward(40, 40, kWhite), backward(40, 40, kWhite);
    WuLines::draw_line(forward, a, b, kGreen, 3);
    WuLines::draw_line(backward, b, a, kGreen, 3);
    EXPECT_EQ(forward.written(), backward.written());
    // Every step writes w − 1 solid pixels and two edge pixels.
    const std::int32_t steps = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y)) + 1;
    EXPECT_EQ(forward.writes(), steps * 4);
  }
}

TEST(WuLines, single_point_or_no_width_draws_nothing) {
  RecordingSurface s(10, 10, kWhite);
  WuLines::draw_line(s, {4, 4}, {4, 4}, kGreen, 2);
  WuLines::draw_line(s, {1, 1}, {8, 3}, kGreen, 0);
  WuLines::draw_line(s, {1, 1}, {8, 3}, kGreen, -4);
  EXPECT_EQ(s.writes(), 0);
}

TEST(WuLines, pixels_off_the_surface_are_neither_read_nor_written) {
  RecordingSurface s(10, 10, kWhite);  // the surface asserts every access is inside
  WuLines::draw_line(s, {-20, -3}, {30, 12}, kGreen, 2);
  WuLines::draw_line(s, {0, 0}, {9, 0}, kGreen, 2);            // row -1 falls off the top
  WuLines::draw_line(s, {100, 100}, {200, 150}, kGreen, 2);    // wholly outside
  WuLines::draw_line(s, {5, -32768}, {5, 32767}, kGreen, 32767);  // huge: the solid run is clipped
  EXPECT_GT(s.writes(), 0);
  cDIBSection p;
  WuLines::draw_line(p, {0, 0}, {5, 5}, kGreen, 2);  // an empty picture is no surface
  EXPECT_TRUE(p.empty());
}

}  // namespace
}  // namespace runora
