#include "readout/edge_lean.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "infra/failure.h"

namespace runora {
namespace {

// Brightness steps smaller than this are the sensor's noise, compression and the light drifting.
constexpr int kMovingStep = 32;
// An upright edge leans far less than one pixel a row, whatever the readout: a slanted stroke (a
// dog's leg) leans more.
constexpr double kMaxLean = 0.5;
// Rows of one edge follow one another within this many pixels, and lie this close to their line.
constexpr double kRowToRow_px = 1.5;
constexpr double kStraight_rms_px = 0.75;
// An edge must run over this share of the picture's height: a dog's leg is shorter.
constexpr double kMinEdgeShare = 0.08;
// Where the edge of one picture lies off the line of its travel by more than this, it is another
// thing's edge.
constexpr double kOffTrack_px = 3.0;
// Leans of one thing's pictures agree to within this (pixels a row) or six times their typical
// deviation, whichever is more.
constexpr double kLeanTolerance = 0.002;

double median_of(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

double quantile_of(std::vector<double> values, double q) {
  std::sort(values.begin(), values.end());
  const double at = q * static_cast<double>(values.size() - 1);
  const auto below = static_cast<std::size_t>(std::floor(at));
  const std::size_t above = std::min(values.size() - 1, below + 1);
  return values[below] + (values[above] - values[below]) * (at - static_cast<double>(below));
}

struct Line {
  double slope = 0.0;
  double offset = 0.0;  // at mean_u
  double mean_u = 0.0;
  double rms = 0.0;
  double suu = 0.0;  // Σ (u − mean_u)²
  double suv = 0.0;  // Σ (u − mean_u)(v − offset)
};

// Least squares v = offset + slope × (u − mean_u).
Line fit_line(const std::vector<double>& u, const std::vector<double>& v) {
  Line line;
  const auto n = static_cast<double>(u.size());
  double su = 0.0, sv = 0.0;
  for (std::size_t i = 0; i < u.size(); ++i) {
    su += u[i];
    sv += v[i];
  }
  line.mean_u = su / n;
  line.offset = sv / n;
  double suu = 0.0, suv = 0.0;
  for (std::size_t i = 0; i < u.size(); ++i) {
    suu += (u[i] - line.mean_u) * (u[i] - line.mean_u);
    suv += (u[i] - line.mean_u) * (v[i] - line.offset);
  }
  line.slope = suu > 0.0 ? suv / suu : 0.0;
  line.suu = suu;
  line.suv = suv;
  double sr = 0.0;
  for (std::size_t i = 0; i < u.size(); ++i) {
    const double r = v[i] - (line.offset + line.slope * (u[i] - line.mean_u));
    sr += r * r;
  }
  line.rms = std::sqrt(sr / n);
  return line;
}

}  // namespace

void bgr_row_to_luma(const std::uint8_t* bgr, std::int32_t width, std::uint8_t* luma) {
  for (std::int32_t x = 0; x < width; ++x, bgr += 3) {
    luma[x] = static_cast<std::uint8_t>((29 * bgr[0] + 150 * bgr[1] + 77 * bgr[2] + 128) >> 8);
  }
}

LumaPicture EdgeLeanEstimator::still_scene(const std::vector<LumaPicture>& samples) {
  if (samples.empty()) throw Failure(failure_number::invalid_argument, "No picture to find the still scene in");
  LumaPicture still;
  still.width = samples.front().width;
  still.rows = samples.front().rows;
  for (const LumaPicture& s : samples) {
    if (s.width != still.width || s.rows != still.rows ||
        s.luma.size() != static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.rows)) {
      throw Failure(failure_number::invalid_argument, "The pictures of one recording differ in size");
    }
  }
  still.luma.resize(samples.front().luma.size());
  std::vector<std::uint8_t> values(samples.size());
  for (std::size_t i = 0; i < still.luma.size(); ++i) {
    for (std::size_t k = 0; k < samples.size(); ++k) values[k] = samples[k].luma[i];
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    still.luma[i] = values[values.size() / 2];
  }
  return still;
}

EdgeLeanEstimator::EdgeLeanEstimator(LumaPicture still) : still_(std::move(still)) {}

void EdgeLeanEstimator::add(const LumaPicture& picture) {
  if (picture.width != still_.width || picture.rows != still_.rows || picture.width < 4 || picture.rows < 4 ||
      picture.luma.size() != still_.luma.size()) {
    return;
  }
  const std::int32_t width = picture.width;
  // The leading (right-hand) edge of what moves, row by row, to a fraction of a pixel: where the
  // difference from the still scene falls through half its height inside the thing.
  std::vector<double> edge_rows;
  std::vector<double> edge_x;
  std::vector<int> step(static_cast<std::size_t>(width));
  for (std::int32_t y = 0; y < picture.rows; ++y) {
    for (std::int32_t x = 0; x < width; ++x) step[static_cast<std::size_t>(x)] = std::abs(picture.at(x, y) - still_.at(x, y));
    const auto d = [&](std::int32_t x) { return step[static_cast<std::size_t>(x)]; };
    std::int32_t last = -1;
    for (std::int32_t x = width - 1; x >= 1; --x) {
      if (d(x) >= kMovingStep && d(x - 1) >= kMovingStep) {
        last = x;
        break;
      }
    }
    // Nothing moving, or a thing cut by the picture's right edge: no edge of its own in this row.
    if (last < 0 || last >= width - 2) continue;
    std::int32_t peak_at = last;
    for (std::int32_t x = std::max(0, last - 12); x <= last; ++x) {
      if (d(x) > d(peak_at)) peak_at = x;
    }
    const double half = d(peak_at) / 2.0;
    std::int32_t j = peak_at;
    while (j + 1 < width && d(j + 1) >= half) ++j;
    if (j + 1 >= width) continue;
    edge_rows.push_back(y);
    edge_x.push_back(j + 0.5 + (d(j) - half) / static_cast<double>(d(j) - d(j + 1)));
  }

  // Runs of rows whose edge goes on from row to row; the longest straight upright one is kept.
  const auto min_rows = std::max<std::size_t>(12, static_cast<std::size_t>(kMinEdgeShare * picture.rows));
  std::optional<EdgeFit> best;
  std::size_t start = 0;
  for (std::size_t i = 1; i <= edge_rows.size(); ++i) {
    const bool goes_on = i < edge_rows.size() && edge_rows[i] - edge_rows[i - 1] <= 3.0 &&
                         std::fabs(edge_x[i] - edge_x[i - 1]) <= kRowToRow_px;
    if (goes_on) continue;
    const std::size_t count = i - start;
    if (count >= min_rows) {
      const std::vector<double> rows(edge_rows.begin() + static_cast<std::ptrdiff_t>(start),
                                     edge_rows.begin() + static_cast<std::ptrdiff_t>(i));
      const std::vector<double> xs(edge_x.begin() + static_cast<std::ptrdiff_t>(start),
                                   edge_x.begin() + static_cast<std::ptrdiff_t>(i));
      const Line line = fit_line(rows, xs);
      if (line.rms <= kStraight_rms_px && std::fabs(line.slope) <= kMaxLean &&
          (!best || static_cast<std::int32_t>(count) > best->rows)) {
        best = EdgeFit{picture.time_ms, line.mean_u,  line.offset, line.slope, static_cast<std::int32_t>(count),
                       line.suu,       line.suv};
      }
    }
    start = i;
  }
  if (best) fits_.push_back(*best);
}

ReadoutEstimate EdgeLeanEstimator::estimate(std::int32_t camera_rows) const {
  ReadoutEstimate result;
  constexpr const char* kNoEdge =
      "No straight upright edge was seen moving across the picture in at least three pictures. Record "
      "something with one (the lure's post, a pole carried across the track) moving straight across.";
  if (fits_.size() < 3) {
    result.problem = kNoEdge;
    return result;
  }
  // Where each picture's edge is at one common row, against the picture's time: the edge's travel.
  std::vector<double> mid_rows;
  for (const EdgeFit& f : fits_) mid_rows.push_back(f.mid_row);
  const double common_row = median_of(mid_rows);
  std::vector<EdgeFit> kept = fits_;
  Line travel;
  for (int round = 0; round < 3; ++round) {
    if (kept.size() < 3) break;
    std::vector<double> times, places;
    for (const EdgeFit& f : kept) {
      times.push_back(f.time_ms);
      places.push_back(f.x_mid + f.lean * (common_row - f.mid_row));
    }
    travel = fit_line(times, places);
    std::vector<EdgeFit> on_track;
    for (std::size_t i = 0; i < kept.size(); ++i) {
      const double off = places[i] - (travel.offset + travel.slope * (times[i] - travel.mean_u));
      if (std::fabs(off) <= kOffTrack_px) on_track.push_back(kept[i]);
    }
    if (on_track.size() == kept.size()) break;
    kept = std::move(on_track);
  }
  if (kept.size() < 3 || kept.size() * 2 < fits_.size()) {
    result.problem = "The upright edges seen do not move along one straight track; record one thing moving "
                     "straight across the picture at an even speed.";
    return result;
  }
  const double speed = travel.slope;
  if (!(std::fabs(speed) >= 0.05)) {  // a twentieth of a pixel a millisecond: one pixel a frame
    result.problem = "The upright edge seen hardly moves; a readout is measured on something moving across the picture.";
    return result;
  }
  // A picture whose edge crosses a strong still feature (the goal line, a rail post) loses rows of
  // the edge and can lean differently: pictures far from the others' lean are left out.
  std::vector<double> leans;
  for (const EdgeFit& f : kept) leans.push_back(f.lean);
  const double typical = median_of(leans);
  std::vector<double> deviations;
  for (double lean : leans) deviations.push_back(std::fabs(lean - typical));
  const double tolerance = std::max(kLeanTolerance, 6.0 * median_of(deviations));
  std::vector<EdgeFit> agreeing;
  for (const EdgeFit& f : kept) {
    if (std::fabs(f.lean - typical) <= tolerance) agreeing.push_back(f);
  }
  kept = std::move(agreeing);
  // One lean for the thing, from the rows of every picture together (a long edge weighs more than
  // a short one, as its lean is known better); each picture's own lean shows the spread.
  std::vector<double> readouts;
  const double rows = camera_rows > 0 ? camera_rows : still_.rows;
  double spread_rows = 0.0, spread_rows_x = 0.0;
  for (const EdgeFit& f : kept) {
    readouts.push_back(f.lean * rows / speed);
    spread_rows += f.spread_rows;
    spread_rows_x += f.spread_rows_x;
  }
  const double readout = spread_rows_x / spread_rows * rows / speed;
  result.speed_px_per_ms = speed;
  result.pictures = static_cast<std::int32_t>(kept.size());
  std::vector<double> edge_rows;
  for (const EdgeFit& f : kept) edge_rows.push_back(f.rows);
  result.edge_rows = static_cast<std::int32_t>(median_of(edge_rows));
  result.low_ms = quantile_of(readouts, 0.25);
  result.high_ms = quantile_of(readouts, 0.75);
  if (readout < -0.5) {
    result.problem = "The edge leans against its motion: the camera reads its rows from the bottom up, or the "
                     "recording is upside down.";
    return result;
  }
  result.readout_ms = std::max(0.0, readout);
  return result;
}

}  // namespace runora
