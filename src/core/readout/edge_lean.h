#pragma once
// Measuring a camera's readout time from its own pictures. A camera that reads its rows one after
// the other shows a straight upright edge moving across the picture leaning: each row lower down
// was seen a little later, when the edge had moved on. The lean (pixels per row) against the edge's
// speed (pixels per millisecond) gives the time from the top row to the bottom one:
// readout = lean × rows / speed. Anything with a straight upright edge will do: the lure's post in
// a heat, a pole carried across the track. Curved shapes (dogs) and slanted strokes (their legs) are
// told apart by their shape and left out.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace runora {

// One picture's brightness, rows from the top, and the moment its top row was seen.
struct LumaPicture {
  double time_ms = 0.0;
  std::int32_t width = 0;
  std::int32_t rows = 0;
  std::vector<std::uint8_t> luma;  // width × rows

  std::uint8_t at(std::int32_t x, std::int32_t y) const {
    return luma[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
  }
};

// Brightness of a row of blue-green-red pixels (ITU-R BT.601 weights, 0..255).
void bgr_row_to_luma(const std::uint8_t* bgr, std::int32_t width, std::uint8_t* luma);

struct ReadoutEstimate {
  std::optional<double> readout_ms;  // the estimate, when an edge was measured
  std::string problem;               // why not, in the user's words
  double speed_px_per_ms = 0.0;      // the edge's speed, positive to the right
  std::int32_t pictures = 0;         // pictures in which the edge was measured
  std::int32_t edge_rows = 0;        // rows of straight edge in the middle picture
  double low_ms = 0.0;               // the middle half of the pictures' own estimates
  double high_ms = 0.0;
};

class EdgeLeanEstimator {
 public:
  // The still scene: each pixel's median over a few pictures spread over the recording, so that
  // whatever moves is gone from it. The samples must all have one size (at least one sample).
  static LumaPicture still_scene(const std::vector<LumaPicture>& samples);

  explicit EdgeLeanEstimator(LumaPicture still);
  // Finds the leading edge of what moves in the picture, row by row, and keeps it when it is a
  // straight upright edge. Pictures of another size than the still scene are passed over.
  void add(const LumaPicture& picture);
  // camera_rows: the rows the camera reads in one readout, counted as the pictures count theirs
  // (more than the pictures have when they are a crop of the middle of a taller camera picture);
  // 0 for the pictures' own rows.
  ReadoutEstimate estimate(std::int32_t camera_rows = 0) const;

 private:
  struct EdgeFit {
    double time_ms;
    double mid_row;  // the middle of the edge's rows
    double x_mid;    // where the edge is at mid_row
    double lean;     // pixels to the right per row down
    std::int32_t rows;
    // Σ (row − mid_row)² and Σ (row − mid_row)(x − x_mid): all pictures' rows weigh into one lean.
    double spread_rows;
    double spread_rows_x;
  };
  LumaPicture still_;
  std::vector<EdgeFit> fits_;
};

}  // namespace runora
