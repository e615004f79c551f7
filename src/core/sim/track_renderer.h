#pragma once
// Draws the finish-line camera's view for one picture size: the track seen from the side with the
// finish line down the middle, and greyhounds as simple shapes. The background is prepared once as
// a handful of scanlines and copied row by row; dogs are filled as horizontal spans, so a full HD
// picture takes a few milliseconds on one core.
#include <cstdint>
#include <vector>

#include "capture/bgr.h"
#include "sim/box_jacket.h"
#include "sim/sim_frame.h"

namespace runora {

// Which picture rows a drawing touches: all, or one field of an interlaced picture (the even or
// the odd lines, counted from the top line 0).
enum class FieldRows { all, even, odd };

// Picture rows [from, to) a drawing is limited to: a rolling-shutter camera sees each row at its
// own moment, so the scene is drawn row by row, each row at its time.
struct RowClip {
  std::int32_t from = 0;
  std::int32_t to = 1 << 30;
};

struct DogLayer;

class TrackRenderer {
 public:
  // Throws Failure 5 for a size SimFrame does not accept or a lane overlap outside 0..0.9.
  // lane_overlap is the share of a dog's height by which neighbouring lanes overlap in the picture,
  // the field seen from the side; 0 keeps the lanes a little apart, as the clean drawing has them.
  TrackRenderer(std::int32_t width, std::int32_t height, double lane_overlap = 0.0);

  std::int32_t width() const { return width_; }
  std::int32_t height() const { return height_; }
  // The finish line's left edge in pixels from the picture's left edge: the middle of the picture.
  double line_x() const { return static_cast<double>(width_ / 2); }
  std::int32_t line_width_px() const { return line_width_; }
  double pixels_per_metre() const { return pixels_per_metre_; }
  // Vertical centre of box 1..6's lane in pixels from the top.
  double lane_centre_y(int box) const;
  // Height of the nose (the middle of the head) of box 1..6's dog, in pixels from the top.
  double nose_y(int box) const;

  // Sizes the frame and fills it with the empty track.
  void draw_background(SimFrame& frame) const;
  // Draws the dog of the box with its nose at nose_x (pixels; pixel column c is covered when its
  // centre c + 0.5 lies left of the nose), its legs at the given point of the gallop (radians).
  void draw_dog(SimFrame& frame, int box, double nose_x, double gallop_phase, Bgr coat, FieldRows rows,
                RowClip clip = {}) const;
  // The same dog in the given jacket, drawn into a layer of dogs apart from the track (the layer
  // must have the renderer's size); the pixels it covers are marked in the layer.
  void draw_dog(DogLayer& layer, int box, double nose_x, double gallop_phase, Bgr coat, const BoxJacket& jacket,
                FieldRows rows, RowClip clip = {}) const;
  // The picture rows box 1..6's dog can cover, whatever its place and gallop.
  RowClip dog_rows(int box) const;

  // The lure ahead of the field: a dark upright post on the far rail, straight from the top of the
  // picture down to the white lure it carries, its front edge at front_x. Its straight upright
  // edges are what the readout of a rolling-shutter camera is measured against.
  void draw_lure(SimFrame& frame, double front_x, FieldRows rows, RowClip clip = {}) const;
  void draw_lure(DogLayer& layer, double front_x, FieldRows rows, RowClip clip = {}) const;
  // The picture rows the lure covers, and its width from front to back in pixels.
  RowClip lure_rows() const;
  double lure_length_px() const;

 private:
  struct Surface;
  void draw_dog_on(const Surface& surface, int box, double nose_x, double gallop_phase, Bgr coat,
                   const BoxJacket& jacket) const;
  void draw_lure_on(const Surface& surface, double front_x) const;

  std::int32_t width_;
  std::int32_t height_;
  double lane_overlap_;
  std::int32_t line_width_;
  double pixels_per_metre_;
  double dog_height_px_;
  std::vector<std::vector<std::uint8_t>> scanlines_;  // distinct background rows
  std::vector<std::size_t> scanline_of_row_;          // for each row from the top
};

}  // namespace runora
