#pragma once
// The frame-spacing graph of the capture performance window, drawn on a picture: each frame moves
// the graph one pixel to the left and draws, in the rightmost column, a blue bar as many pixels
// high as the milliseconds since the previous frame. Two yellow reference lines mark 40 ms (a
// 25 f/s source) and 80 ms (one frame lost).
#include <cstdint>

#include "capture/bgr.h"
#include "capture/dib_section.h"

namespace runora::FrameSpacingGraph {

inline constexpr std::int32_t kLowerLine_mill = 40;
inline constexpr std::int32_t kUpperLine_mill = 80;
inline constexpr Bgr kBarColour{255, 0, 0};     // blue
inline constexpr Bgr kLineColour{0, 255, 255};  // yellow
inline constexpr Bgr kBackground{0, 0, 0};

// Rows (from the top) of a reference line of the given height above the bottom: pen width 2,
// so the line covers the row at h − height and the one above it.
inline std::int32_t line_row(const cDIBSection& picture, std::int32_t height_mill) {
  return picture.Height() - height_mill;
}

// Plot_Lines: the reference-line layer, black with the two lines dash-dotted, from
// x = label_width + 2 to the right edge.
void Plot_Lines(cDIBSection& layer, std::int32_t label_width);

// Draw_lines: the two reference lines, solid, over the graph.
void Draw_lines(cDIBSection& graph, std::int32_t label_width);

// Plot_Delta: scrolls the graph one pixel to the left, draws the bar for a frame spacing of
// delta_mill in the last column (clipped to the graph's height; nothing for 0 or less) and draws
// the reference lines again.
void Plot_Delta(cDIBSection& graph, std::int32_t delta_mill, std::int32_t label_width);

}  // namespace runora::FrameSpacingGraph
