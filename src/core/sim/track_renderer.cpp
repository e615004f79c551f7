#include "sim/track_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>

#include "infra/failure.h"
#include "sim/camera_effects.h"
#include "sim/dog_figure.h"

namespace runora {
namespace {

// The camera sees 12 m of track across the picture, whatever its pixel size.
constexpr double kVisibleTrack_m = 12.0;
// A dog, ears to feet, is this share of the picture's height.
constexpr double kDogHeightShare = 0.115;

constexpr Bgr kSkyTop{235, 200, 160};
constexpr Bgr kSkyLow{225, 215, 200};
constexpr Bgr kRail{232, 232, 232};
constexpr Bgr kRailShadow{150, 150, 150};
constexpr Bgr kPost{60, 60, 60};
constexpr Bgr kSandFar{130, 180, 212};
constexpr Bgr kSandNear{88, 138, 178};
constexpr Bgr kGrass{40, 110, 40};
constexpr Bgr kLine{250, 250, 250};
constexpr Bgr kLineEdge{30, 30, 30};
constexpr Bgr kEye{20, 20, 20};

Bgr mix(Bgr a, Bgr b, double share_of_b) {
  const auto part = [&](std::uint8_t x, std::uint8_t y) {
    return static_cast<std::uint8_t>(std::lround(static_cast<double>(x) + (static_cast<double>(y) - x) * share_of_b));
  };
  return {part(a.blue, b.blue), part(a.green, b.green), part(a.red, b.red)};
}

Bgr darker(Bgr c, double factor) { return mix(c, Bgr{0, 0, 0}, 1.0 - factor); }

// First pixel index whose centre (i + 0.5) is at or after v.
std::int32_t first_covered(double v, std::int32_t limit) {
  const double i = std::ceil(v - 0.5);
  if (i <= 0.0) return 0;
  if (i >= static_cast<double>(limit)) return limit;
  return static_cast<std::int32_t>(i);
}

void fill_pixels(std::uint8_t* row, std::int32_t from, std::int32_t to, Bgr c) {
  std::uint8_t* p = row + static_cast<std::ptrdiff_t>(from) * 3;
  for (std::int32_t x = from; x < to; ++x) {
    p[0] = c.blue;
    p[1] = c.green;
    p[2] = c.red;
    p += 3;
  }
}

}  // namespace

// Span drawing on one frame, limited to the rows of one field; with a cover map, every pixel drawn
// is marked in it too (one byte a pixel, rows from the top).
struct TrackRenderer::Surface {
  SimFrame& frame;
  FieldRows rows;
  std::uint8_t* cover = nullptr;
  RowClip clip{};

  bool wanted(std::int32_t y) const {
    if (y < clip.from || y >= clip.to) return false;
    switch (rows) {
      case FieldRows::even: return y % 2 == 0;
      case FieldRows::odd: return y % 2 == 1;
      case FieldRows::all: break;
    }
    return true;
  }

  // Pixels of row y whose centres lie in [x0, x1).
  void span(std::int32_t y, double x0, double x1, Bgr c) const {
    if (y < 0 || y >= frame.height() || !wanted(y)) return;
    const std::int32_t from = first_covered(x0, frame.width());
    const std::int32_t to = first_covered(x1, frame.width());
    if (from >= to) return;
    fill_pixels(frame.row_from_top(y), from, to, c);
    if (cover != nullptr) {
      std::uint8_t* marks = cover + static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width());
      std::fill(marks + from, marks + to, std::uint8_t{1});
    }
  }

  // Filled ellipse about (cx, cy) with half-axes a, b, cut to columns [clip0, clip1); colour_of_row
  // gives the colour from the row's place between the ellipse's top (0) and bottom (1).
  template <class ColourOfRow>
  void ellipse(double cx, double cy, double a, double b, double clip0, double clip1, ColourOfRow colour_of_row) const {
    const std::int32_t top = std::max(clip.from, first_covered(cy - b, frame.height()));
    const std::int32_t bottom = std::min(clip.to, first_covered(cy + b, frame.height()));
    for (std::int32_t y = top; y < bottom; ++y) {
      const double centre = static_cast<double>(y) + 0.5;
      const double dy = (centre - cy) / b;
      if (dy <= -1.0 || dy >= 1.0) continue;
      const double half = a * std::sqrt(1.0 - dy * dy);
      span(y, std::max(cx - half, clip0), std::min(cx + half, clip1), colour_of_row((centre - (cy - b)) / (2.0 * b)));
    }
  }
  void ellipse(double cx, double cy, double a, double b, Bgr c) const {
    ellipse(cx, cy, a, b, -1e9, 1e9, [c](double) { return c; });
  }

  // A straight stroke from (x0, y0) to (x1, y1), half_width pixels either side of its centre line.
  void stroke(double x0, double y0, double x1, double y1, double half_width, Bgr c) const {
    const std::int32_t top = std::max(clip.from, first_covered(std::min(y0, y1) - half_width, frame.height()));
    const std::int32_t bottom = std::min(clip.to, first_covered(std::max(y0, y1) + half_width, frame.height()));
    for (std::int32_t y = top; y < bottom; ++y) {
      const double band_low = static_cast<double>(y) + 0.5 - half_width;
      const double band_high = static_cast<double>(y) + 0.5 + half_width;
      double t0 = 0.0;
      double t1 = 1.0;
      if (y1 != y0) {
        t0 = (band_low - y0) / (y1 - y0);
        t1 = (band_high - y0) / (y1 - y0);
        if (t0 > t1) std::swap(t0, t1);
        t0 = std::max(t0, 0.0);
        t1 = std::min(t1, 1.0);
        if (t0 > t1) continue;
      } else if (y0 < band_low || y0 > band_high) {
        continue;
      }
      const double xa = x0 + (x1 - x0) * t0;
      const double xb = x0 + (x1 - x0) * t1;
      span(y, std::min(xa, xb) - half_width, std::max(xa, xb) + half_width, c);
    }
  }
};

TrackRenderer::TrackRenderer(std::int32_t width, std::int32_t height, double lane_overlap)
    : width_(width), height_(height), lane_overlap_(lane_overlap) {
  if (!(lane_overlap >= 0.0 && lane_overlap <= 0.9))
    throw Failure(failure_number::invalid_argument, "A lane overlap of " + std::to_string(lane_overlap) +
                                                        " of a dog's height is not possible (0 to 0.9)");
  SimFrame probe;
  probe.resize(width, height);  // refuses impossible sizes before anything is prepared
  const std::int32_t stride = probe.stride();
  pixels_per_metre_ = static_cast<double>(width) / kVisibleTrack_m;
  dog_height_px_ = static_cast<double>(height) * kDogHeightShare;
  line_width_ = std::max<std::int32_t>(2, static_cast<std::int32_t>(std::lround(static_cast<double>(width) / 480.0)));

  // Rows differ only by band and shade, so each distinct row is made once.
  enum Band { sky, rail, rail_shadow, sand, grass };
  std::map<std::pair<int, int>, std::size_t> index_of;
  const auto make_scanline = [&](Band band, int shade) {
    std::vector<std::uint8_t> line(static_cast<std::size_t>(stride), 0);
    Bgr base;
    switch (band) {
      case sky: base = mix(kSkyTop, kSkyLow, shade / 3.0); break;
      case rail: base = kRail; break;
      case rail_shadow: base = kRailShadow; break;
      case sand: base = mix(kSandFar, kSandNear, shade / 15.0); break;
      case grass: base = kGrass; break;
    }
    fill_pixels(line.data(), 0, width, base);
    if (band == rail || band == rail_shadow) {
      // Rail posts every metre, so the eye can judge the dogs' speed.
      const auto post_width = std::max<std::int32_t>(2, static_cast<std::int32_t>(std::lround(pixels_per_metre_ * 0.03)));
      const double first = line_x() - std::floor(line_x() / pixels_per_metre_) * pixels_per_metre_;
      for (double x = first; x < width; x += pixels_per_metre_) {
        const std::int32_t from = first_covered(x, width);
        fill_pixels(line.data(), from, std::min(width, from + post_width), kPost);
      }
    }
    const auto left = static_cast<std::int32_t>(line_x());
    fill_pixels(line.data(), std::max(0, left - 1), left, kLineEdge);
    fill_pixels(line.data(), left, std::min(width, left + line_width_), kLine);
    fill_pixels(line.data(), std::min(width, left + line_width_), std::min(width, left + line_width_ + 1), kLineEdge);
    return line;
  };
  for (std::int32_t y = 0; y < height; ++y) {
    const double f = (static_cast<double>(y) + 0.5) / static_cast<double>(height);
    Band band = grass;
    int shade = 0;
    if (f < 0.09) {
      band = sky;
      shade = static_cast<int>(f / 0.09 * 4.0);
    } else if (f < 0.105) {
      band = rail;
    } else if (f < 0.12) {
      band = rail_shadow;
    } else if (f < 0.975) {
      band = sand;
      shade = std::min(15, static_cast<int>((f - 0.12) / 0.855 * 16.0));
    } else if (f < 0.985) {
      band = rail;
    }
    const auto key = std::make_pair(static_cast<int>(band), shade);
    auto found = index_of.find(key);
    if (found == index_of.end()) {
      found = index_of.emplace(key, scanlines_.size()).first;
      scanlines_.push_back(make_scanline(band, shade));
    }
    scanline_of_row_.push_back(found->second);
  }
}

double TrackRenderer::lane_centre_y(int box) const {
  if (lane_overlap_ <= 0.0) return static_cast<double>(height_) * (0.24 + static_cast<double>(box - 1) * 0.135);
  // Seen from the side the lanes close up: each lane is less than a dog's height below the one
  // beyond it, the field centred a little below the middle of the picture.
  const double spacing = dog_height_px_ * (1.0 - lane_overlap_);
  return static_cast<double>(height_) * 0.6 + (static_cast<double>(box) - 3.5) * spacing;
}

double TrackRenderer::nose_y(int box) const { return lane_centre_y(box) - 0.30 * dog_height_px_; }

void TrackRenderer::draw_background(SimFrame& frame) const {
  frame.resize(width_, height_);
  const auto stride = static_cast<std::size_t>(frame.stride());
  for (std::int32_t y = 0; y < height_; ++y) {
    std::memcpy(frame.row_from_top(y), scanlines_[scanline_of_row_[static_cast<std::size_t>(y)]].data(), stride);
  }
}

void TrackRenderer::draw_dog(SimFrame& frame, int box, double nose_x, double gallop_phase, Bgr coat,
                             FieldRows rows, RowClip clip) const {
  draw_dog_on(Surface{frame, rows, nullptr, clip}, box, nose_x, gallop_phase, coat, box_jacket(box));
}

void TrackRenderer::draw_dog(DogLayer& layer, int box, double nose_x, double gallop_phase, Bgr coat,
                             const BoxJacket& jacket, FieldRows rows, RowClip clip) const {
  if (layer.colours.width() != width_ || layer.colours.height() != height_) layer.reset(width_, height_);
  draw_dog_on(Surface{layer.colours, rows, layer.covered.data(), clip}, box, nose_x, gallop_phase, coat, jacket);
}

RowClip TrackRenderer::dog_rows(int box) const {
  // Ears at 0.40 of the dog's height above the lane's centre, feet at 0.50 below it plus the legs'
  // stroke; a pixel more either side for the rounding of the spans.
  const double cy = lane_centre_y(box);
  const double leg_half = std::max(1.0, 0.022 * pixels_per_metre_);
  const auto top = static_cast<std::int32_t>(std::floor(cy - 0.45 * dog_height_px_)) - 1;
  const auto bottom = static_cast<std::int32_t>(std::ceil(cy + 0.50 * dog_height_px_ + leg_half)) + 2;
  return {std::clamp(top, 0, height_), std::clamp(bottom, 0, height_)};
}

namespace {
constexpr Bgr kLurePost{45, 45, 45};
constexpr Bgr kLure{235, 240, 245};
// The post is 6 cm wide; it reaches from the top of the picture to 16 % of its height, where the
// lure (a white dummy 40 cm long) hangs from it.
constexpr double kLurePost_m = 0.06;
constexpr double kLureBottomShare = 0.16;
constexpr double kLureLength_m = 0.40;
}  // namespace

RowClip TrackRenderer::lure_rows() const {
  return {0, std::min(height_, static_cast<std::int32_t>(std::ceil(height_ * kLureBottomShare)) + 1)};
}

double TrackRenderer::lure_length_px() const { return kLureLength_m * pixels_per_metre_; }

void TrackRenderer::draw_lure(SimFrame& frame, double front_x, FieldRows rows, RowClip clip) const {
  draw_lure_on(Surface{frame, rows, nullptr, clip}, front_x);
}

void TrackRenderer::draw_lure(DogLayer& layer, double front_x, FieldRows rows, RowClip clip) const {
  if (layer.colours.width() != width_ || layer.colours.height() != height_) layer.reset(width_, height_);
  draw_lure_on(Surface{layer.colours, rows, layer.covered.data(), clip}, front_x);
}

void TrackRenderer::draw_lure_on(const Surface& surface, double front_x) const {
  const double s = pixels_per_metre_;
  const double bottom = static_cast<double>(height_) * kLureBottomShare;
  const double lure_half_height = 0.012 * static_cast<double>(height_);
  // The lure trails the post, hanging just above the post's foot.
  surface.ellipse(front_x - kLureLength_m * s / 2.0, bottom - 2.0 * lure_half_height, kLureLength_m * s / 2.0,
                  lure_half_height, kLure);
  const std::int32_t last = std::min(surface.clip.to, first_covered(bottom, height_));
  for (std::int32_t y = std::max(0, surface.clip.from); y < last; ++y) {
    surface.span(y, front_x - kLurePost_m * s, front_x, kLurePost);
  }
}

void TrackRenderer::draw_dog_on(const Surface& surface, int box, double nose_x, double gallop_phase, Bgr coat,
                                const BoxJacket& jacket) const {
  const double s = pixels_per_metre_;
  const double u = dog_height_px_;
  const double cy = lane_centre_y(box);
  const double n = nose_x;
  // Nothing of the dog can show when it is wholly outside the picture.
  if (n < 0.0 || n - dog_figure::kNoseToTailTip_m * s > static_cast<double>(width_)) return;

  const Bgr far_coat = darker(coat, 0.7);
  const double leg_half = std::max(1.0, 0.022 * s);
  const double swing = 0.22 * s;
  const double hip_y = cy + 0.02 * u;
  const double foot_y = cy + 0.50 * u;
  const auto leg = [&](double hip_x, double phase, Bgr c) {
    surface.stroke(hip_x, hip_y, hip_x + swing * std::sin(phase), foot_y, leg_half, c);
  };
  // Far-side legs first, darker, then the body over them, then the near-side legs.
  leg(n - 0.42 * s, gallop_phase + 0.6, far_coat);
  leg(n - 0.88 * s, gallop_phase + 3.74, far_coat);
  surface.stroke(n - 1.00 * s, cy - 0.12 * u, n - dog_figure::kNoseToTailTip_m * s + leg_half, cy + 0.12 * u,
                 std::max(1.0, 0.012 * s), coat);

  const double body_cx = n - 0.66 * s;
  const double body_cy = cy - 0.08 * u;
  const double body_a = (dog_figure::kNoseToRump_m - 0.66) * s;
  const double body_b = 0.17 * u;
  surface.ellipse(body_cx, body_cy, body_a, body_b, coat);
  surface.ellipse(body_cx, body_cy, body_a, body_b, n - 0.92 * s, n - 0.40 * s, [&](double down) {
    if (jacket.banded && ((down >= 0.25 && down < 0.5) || down >= 0.75)) return Bgr{0, 0, 0};
    return jacket.colour;
  });

  leg(n - 0.42 * s, gallop_phase, coat);
  leg(n - 0.88 * s, gallop_phase + 3.14, coat);
  surface.stroke(n - 0.36 * s, cy - 0.12 * u, n - 0.20 * s, cy - 0.26 * u, 0.08 * u, coat);
  // The head's front is the nose: its ellipse ends exactly at nose_x.
  surface.ellipse(n - 0.13 * s, nose_y(box), 0.13 * s, 0.075 * u, coat);
  surface.ellipse(n - 0.22 * s, cy - 0.37 * u, 0.05 * s, 0.03 * u, far_coat);
  surface.ellipse(n - 0.09 * s, cy - 0.32 * u, std::max(0.6, 0.012 * s), std::max(0.6, 0.012 * u), kEye);
}

}  // namespace runora
