#include "capture/frame_spacing_graph.h"

#include <algorithm>
#include <cstring>

namespace runora::FrameSpacingGraph {
namespace {

// A dash-dot pen: 9 on, 3 off, 3 on, 3 off.
bool dash_dot_on(std::int32_t x) {
  const std::int32_t p = x % 18;
  return p < 9 || (p >= 12 && p < 15);
}

void horizontal_line(cDIBSection& picture, std::int32_t row, std::int32_t from_x, bool dashed) {
  for (std::int32_t y = row - 1; y <= row; ++y) {
    if (y < 0 || y >= picture.Height()) continue;
    for (std::int32_t x = std::max(from_x, 0); x < picture.Width(); ++x) {
      if (!dashed || dash_dot_on(x)) picture.set_pixel(x, y, kLineColour);
    }
  }
}

void reference_lines(cDIBSection& picture, std::int32_t label_width, bool dashed) {
  if (picture.empty()) return;
  const std::int32_t from_x = label_width + 2;
  horizontal_line(picture, line_row(picture, kLowerLine_mill), from_x, dashed);
  horizontal_line(picture, line_row(picture, kUpperLine_mill), from_x, dashed);
}

}  // namespace

void Plot_Lines(cDIBSection& layer, std::int32_t label_width) {
  if (layer.empty()) return;
  layer.Fill_with_RGB(0);
  reference_lines(layer, label_width, true);
}

void Draw_lines(cDIBSection& graph, std::int32_t label_width) { reference_lines(graph, label_width, false); }

void Plot_Delta(cDIBSection& graph, std::int32_t delta_mill, std::int32_t label_width) {
  if (graph.empty()) return;
  const std::int32_t w = graph.Width();
  const std::int32_t h = graph.Height();
  // One block move per row: the graph's history slides one column to the left.
  const auto row_bytes = static_cast<std::size_t>(w - 1) * 3U;
  for (std::int32_t y = 0; y < h; ++y) {
    std::uint8_t* row = graph.row_from_top(y);
    if (row_bytes > 0) std::memmove(row, row + 3, row_bytes);
    graph.set_pixel(w - 1, y, kBackground);
  }
  // A spacing of d ms lights the d bottom pixels of the last column.
  const std::int32_t bar = std::clamp(delta_mill, 0, h);
  for (std::int32_t y = h - 1; y >= h - bar; --y) graph.set_pixel(w - 1, y, kBarColour);
  Draw_lines(graph, label_width);
}

}  // namespace runora::FrameSpacingGraph
