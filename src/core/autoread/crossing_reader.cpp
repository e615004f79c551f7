#include "autoread/crossing_reader.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "infra/failure.h"
#include "timing/display_mill_time.h"
#include "timing/interpolated_crossing.h"

namespace runora {

namespace {

// A dog, ears to feet, is about this share of the picture's height in a side-on finish picture.
constexpr double kDogHeightShare = 0.115;
// The furthest a nose runs between two pictures read, as a share of the picture's height: a
// greyhound at 20 m/s between frames 20 ms apart, with room to spare.
constexpr double kMaxStepShare = 0.09;
// Summed difference of the three colour values from the empty track (after smoothing over three
// columns) from which a pixel counts as dog: well above the sensor's noise, below the faintest
// coat on sand.
constexpr int kDogDifference = 18;
// The head must stand this far from the track in colour for its front to be measured.
constexpr double kMinContrast = 12.0;
// Where the jacket lies behind the nose, in dog heights: columns from 0.3 to 1.3 behind the tip,
// rows from 0.10 to 0.34 below it (the body under the jacket, clear of the lanes either side).
constexpr double kJacketBack0 = 0.30;
constexpr double kJacketBack1 = 1.30;
constexpr double kJacketRow0 = 0.10;
constexpr double kJacketRow1 = 0.34;
// Head and neck: a greyhound's jacket begins well behind its nose, never within this many dog
// heights. A tip with jacket just behind it is some part of the head that stands out (the ear of a
// dog whose face is the sand's colour), not the nose.
constexpr double kJacketClear = 0.42;
// Jacket-coloured pixels a picture must show for the jacket to count as seen, in dog heights
// squared, of the quarter of the body's pixels that are looked at.
constexpr double kMinJacketShare = 0.005;
// How many pictures back a nose past the line looks for the same nose before the line, when the
// reader missed it on the pictures in between.
constexpr std::size_t kMaxPicturesBack = 3;
// A nose whose contrast is below this share of the same head's on a picture about it is not trusted.
constexpr double kWeakContrast = 0.35;
// A head whose colour stands less than this far from the track's is faint.
constexpr double kFaintHead = 2.0 * kMinContrast;

struct Colour {
  double b, g, r;
};

Failure reader_failure(const std::string& text) { return Failure(failure_number::invalid_argument, text); }

std::string time_text(double ms) { return Display_Mill_Time(static_cast<std::int32_t>(std::lround(ms)), true); }

// The middle of nine values by a fixed exchange network (the same nineteen exchanges every time).
std::uint8_t median_of_9(const std::vector<const std::uint8_t*>& rows, std::size_t i) {
  std::uint8_t p[9];
  for (std::size_t k = 0; k < 9; ++k) p[k] = rows[k][i];
  const auto sort2 = [&](int a, int b) {
    const std::uint8_t lo = std::min(p[a], p[b]);
    const std::uint8_t hi = std::max(p[a], p[b]);
    p[a] = lo;
    p[b] = hi;
  };
  sort2(1, 2); sort2(4, 5); sort2(7, 8); sort2(0, 1); sort2(3, 4); sort2(6, 7);
  sort2(1, 2); sort2(4, 5); sort2(7, 8); sort2(0, 3); sort2(5, 8); sort2(4, 7);
  sort2(3, 6); sort2(1, 4); sort2(2, 5); sort2(4, 7); sort2(4, 2); sort2(6, 4);
  sort2(4, 2);
  return p[4];
}

}  // namespace

double picture_row_time(const ReadPicture& picture, std::int32_t /*row*/) { return picture.time_ms; }

// One picture's working state: its light against the learnt track and which pixels are dog.
struct CrossingReader::Scratch {
  const BandView& band;
  const std::uint8_t* track;
  double gain = 1.0;
  // The codec keeps one colour for two rows, so a field's colours carry the other field's dogs
  // (half a frame further on): a field is judged by its brightness alone.
  bool grey = false;

  Colour track_at(std::int32_t x, std::int32_t y) const {
    const std::uint8_t* t = track + (static_cast<std::size_t>(y) * static_cast<std::size_t>(band.width) +
                                     static_cast<std::size_t>(x)) * 3;
    return seen({t[0] * gain, t[1] * gain, t[2] * gain});
  }
  Colour pixel(std::int32_t x, std::int32_t y) const {
    const std::uint8_t* p = band.row(y) + 3 * x;
    return seen({static_cast<double>(p[0]), static_cast<double>(p[1]), static_cast<double>(p[2])});
  }
  Colour seen(Colour c) const {
    if (!grey) return c;
    const double y = 0.114 * c.b + 0.587 * c.g + 0.299 * c.r;
    return {y, y, y};
  }
  // Summed difference of a pixel's colour values from the track's under the picture's light (three
  // times the brightness difference for a field), in whole numbers: it is taken for most pixels.
  int difference(std::int32_t x, std::int32_t y) const {
    const std::uint8_t* p = band.row(y) + 3 * x;
    const std::uint8_t* t = track + (static_cast<std::size_t>(y) * static_cast<std::size_t>(band.width) +
                                     static_cast<std::size_t>(x)) * 3;
    if (grey) {
      const int lum = 29 * p[0] + 150 * p[1] + 77 * p[2];
      const int dark = static_cast<int>((static_cast<std::int64_t>(29 * t[0] + 150 * t[1] + 77 * t[2]) * gain16) >> 16);
      return 3 * std::abs(lum - dark) / 256;
    }
    return std::abs(p[0] - ((t[0] * gain16) >> 16)) + std::abs(p[1] - ((t[1] * gain16) >> 16)) +
           std::abs(p[2] - ((t[2] * gain16) >> 16));
  }
  // Dog where the difference, smoothed over three columns, is above kDogDifference. Worked out
  // when first asked (the band's far columns are looked at only behind a nose) and kept.
  bool is_dog(std::int32_t x, std::int32_t y) const {
    if (x < 1 || x + 1 >= band.width || y < 0 || y >= band.height) return false;
    std::uint8_t& known = dog[static_cast<std::size_t>(y) * static_cast<std::size_t>(band.width) + static_cast<std::size_t>(x)];
    if (known == 0) [[unlikely]] known = work_out(x, y);
    return known == 2;
  }
  std::uint8_t work_out(std::int32_t x, std::int32_t y) const {
    const int smooth = difference(x - 1, y) + 2 * difference(x, y) + difference(x + 1, y);
    return smooth > 4 * kDogDifference ? 2 : 1;
  }
  int gain16 = 65536;
  mutable std::vector<std::uint8_t> dog;  // 0 not yet known, 1 track, 2 dog; rows from the top
};

CrossingReader::CrossingReader(std::int32_t width, std::int32_t height, const GoalLine& line, RowTime row_time)
    : width_(width), height_(height), line_(line), row_time_(row_time ? std::move(row_time) : RowTime(picture_row_time)) {
  if (width < 16 || height < 16 || width > 16384 || height > 16384)
    throw reader_failure("Pictures of " + std::to_string(width) + " x " + std::to_string(height) +
                         " pixels cannot be read automatically");
  if (line.p1.y == line.p2.y) throw reader_failure("The goal line is level: no crossing can be read against it");
  dog_height_ = kDogHeightShare * height;
  max_step_ = static_cast<std::int32_t>(std::ceil(kMaxStepShare * height));
  tip_rows_ = std::max<std::int32_t>(2, static_cast<std::int32_t>(std::lround(0.10 * dog_height_)));
  tip_depth_ = std::max<std::int32_t>(3, static_cast<std::int32_t>(std::lround(0.08 * dog_height_)));
  // A nose ends the head, the neck behind it and the shoulder: a long run across the row. A leg or
  // the tail crosses a row in a few pixels.
  min_run_ = std::max<std::int32_t>(4, static_cast<std::int32_t>(std::lround(0.18 * dog_height_)));
  const double top = line_at(0.0);
  const double bottom = line_at(height - 1.0);
  const double lo = std::min(top, bottom);
  const double hi = std::max(top, bottom);
  const double back = std::ceil(kJacketBack1 * dog_height_) + max_step_ + 8;
  band_from_ = static_cast<std::int32_t>(std::clamp(std::floor(lo - back), 0.0, static_cast<double>(width)));
  band_to_ = static_cast<std::int32_t>(std::clamp(std::ceil(hi + max_step_ + 8), 0.0, static_cast<double>(width)));
  if (band_to_ - band_from_ < 2 * min_run_)
    throw reader_failure("The goal line lies outside the picture: no crossing can be read against it");
}

double CrossingReader::line_at(double row) const { return *line_x_at(line_, row); }

void CrossingReader::learn_track(const std::vector<BandView>& samples) {
  if (samples.empty()) throw reader_failure("The empty track cannot be learnt from no picture");
  const std::int32_t w = band_to_ - band_from_;
  for (const BandView& s : samples)
    if (s.left != band_from_ || s.width != w || s.height != height_ || s.top == nullptr)
      throw reader_failure("A picture band does not match the reader's band");
  track_.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(height_) * 3, 0);
  std::vector<std::uint8_t> values(samples.size());
  std::vector<const std::uint8_t*> rows(samples.size());
  const std::size_t middle = samples.size() / 2;
  for (std::int32_t y = 0; y < height_; ++y) {
    std::uint8_t* out = track_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 3;
    for (std::size_t k = 0; k < samples.size(); ++k) rows[k] = samples[k].row(y);
    if (samples.size() == kTrackSamples) {
      for (std::int32_t i = 0; i < w * 3; ++i) out[i] = median_of_9(rows, static_cast<std::size_t>(i));
      continue;
    }
    for (std::int32_t i = 0; i < w * 3; ++i) {
      for (std::size_t k = 0; k < samples.size(); ++k) values[k] = rows[k][i];
      std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle), values.end());
      out[i] = values[middle];
    }
  }
}

void CrossingReader::add_gap() {
  Found gap;
  gap.gap = true;
  found_.push_back(std::move(gap));
}

void CrossingReader::add_picture(const ReadPicture& picture, const BandView& band) {
  if (track_.empty()) throw reader_failure("The empty track must be learnt before pictures are read");
  if (band.left != band_from_ || band.width != band_to_ - band_from_ || band.height != height_ || band.top == nullptr)
    throw reader_failure("A picture band does not match the reader's band");
  if (picture.field < 0 || picture.field > 2) throw reader_failure("A picture's field must be 0, 1 or 2");
  for (auto it = found_.rbegin(); it != found_.rend(); ++it) {
    if (it->gap) continue;
    if (!(picture.time_ms > it->picture.time_ms))
      throw reader_failure("Pictures must be read in time order: " + time_text(picture.time_ms) + " follows " +
                           time_text(it->picture.time_ms));
    break;
  }
  Found f;
  f.picture = picture;
  find_noses(picture, band, f.noses);
  found_.push_back(std::move(f));
}

void CrossingReader::find_noses(const ReadPicture& picture, const BandView& band, std::vector<Nose>& noses) const {
  const std::int32_t w = band.width;
  const std::int32_t first_row = picture.field == 2 ? 1 : 0;
  const std::int32_t row_step = picture.field == 0 ? 1 : 2;
  Scratch s{band, track_.data(), 1.0, picture.field != 0, 65536, {}};

  // The picture's light against the learnt track: the middle ratio over a sparse grid, which the
  // dogs (a small part of the band) do not move.
  {
    std::vector<double> ratios;
    for (std::int32_t y = first_row; y < height_; y += 8 * row_step) {
      for (std::int32_t x = 0; x < w; x += 4) {
        const std::uint8_t* p = band.row(y) + 3 * x;
        const std::uint8_t* t = track_.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                                 static_cast<std::size_t>(x)) * 3;
        const int track_sum = t[0] + t[1] + t[2];
        if (track_sum < 90) continue;
        ratios.push_back(static_cast<double>(p[0] + p[1] + p[2]) / track_sum);
      }
    }
    if (!ratios.empty()) {
      std::nth_element(ratios.begin(), ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 2), ratios.end());
      s.gain = ratios[ratios.size() / 2];
    }
  }

  s.gain16 = static_cast<int>(std::lround(s.gain * 65536.0));
  s.dog.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(height_), 0);

  // A nose tip ends a run of at least min_run_ dog pixels across its row, reaching into the search
  // columns about the line; a look at every min_run_-th column of those tells, exactly, the rows on
  // which a tip can lie. Most pictures of a heat have none (the sensor's noise alone passes a looser
  // look on every picture), and on the others only the rows of the dogs near the line are read.
  const std::int32_t tip_rows = picture.field == 0 ? tip_rows_ : (tip_rows_ + 1) / 2 * 2;
  std::vector<std::uint8_t> tip_possible(static_cast<std::size_t>(height_), 0);
  {
    bool any = false;
    for (std::int32_t y = first_row; y < height_; y += row_step) {
      if (y - tip_rows < 0 || y + tip_rows >= height_) continue;
      const double line = line_at(y) - band_from_;
      const auto search_from = static_cast<std::int32_t>(std::floor(line)) - max_step_ - 2;
      const auto search_to = static_cast<std::int32_t>(std::ceil(line)) + max_step_ + 2;
      // The run's columns: from min_run_ before the first end looked at, to just before the last.
      const std::int32_t from = std::max<std::int32_t>(1, search_from - min_run_);
      const std::int32_t to = std::min<std::int32_t>(w - 1, search_to) - 1;
      for (std::int32_t x = from; x <= to; x += min_run_) {
        if (s.is_dog(x, y)) {
          tip_possible[static_cast<std::size_t>(y)] = 1;
          any = true;
          break;
        }
      }
    }
    if (!any) return;
  }

  // The columns about the line, where noses are looked for, are worked out row by row at once;
  // the rest of the band only where a jacket is looked for.
  {
    double lowest_line = 1e9;
    for (const double row : {0.0, static_cast<double>(height_ - 1)}) lowest_line = std::min(lowest_line, line_at(row));
    const std::int32_t eager_from = std::clamp<std::int32_t>(
        static_cast<std::int32_t>(std::floor(lowest_line)) - band_from_ - max_step_ - 2 * min_run_ - tip_depth_ - 8, 1, w);
    std::vector<int> difference(static_cast<std::size_t>(w));
    for (std::int32_t y = first_row; y < height_; y += row_step) {
      if (!tip_possible[static_cast<std::size_t>(y)]) continue;
      const std::uint8_t* p = band.row(y) + 3 * (eager_from - 1);
      const std::uint8_t* t = track_.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                               static_cast<std::size_t>(eager_from - 1)) * 3;
      int* d = difference.data();
      const int g = s.gain16;
      if (s.grey) {
        for (std::int32_t x = eager_from - 1; x < w; ++x, p += 3, t += 3) {
          const int lum = 29 * p[0] + 150 * p[1] + 77 * p[2];
          const int track = static_cast<int>((static_cast<std::int64_t>(29 * t[0] + 150 * t[1] + 77 * t[2]) * g) >> 16);
          d[x] = 3 * std::abs(lum - track) / 256;
        }
      } else {
        for (std::int32_t x = eager_from - 1; x < w; ++x, p += 3, t += 3)
          d[x] = std::abs(p[0] - ((t[0] * g) >> 16)) + std::abs(p[1] - ((t[1] * g) >> 16)) + std::abs(p[2] - ((t[2] * g) >> 16));
      }
      std::uint8_t* out = s.dog.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
      for (std::int32_t x = eager_from; x + 1 < w; ++x) {
        const auto i = static_cast<std::size_t>(x);
        const int smooth = difference[i - 1] + 2 * difference[i] + difference[i + 1];
        out[i] = smooth > 4 * kDogDifference ? 2 : 1;
      }
    }
  }

  // Tips: the right end of a run of dog across a row, near the line, with the rows a little above
  // and below clear just behind it. The head's front is the only part of a running greyhound that
  // sticks out like that; ears, neck and legs all have more of the dog above or below them.
  struct Tip {
    std::int32_t row;
    std::int32_t end;  // band column just past the run
  };
  std::vector<Tip> tips;
  for (std::int32_t y = first_row; y < height_; y += row_step) {
    if (!tip_possible[static_cast<std::size_t>(y)]) continue;
    const double line = line_at(y) - band_from_;
    const auto search_from = static_cast<std::int32_t>(std::floor(line)) - max_step_ - 2;
    const auto search_to = static_cast<std::int32_t>(std::ceil(line)) + max_step_ + 2;
    // The search columns and the runs reaching into them lie in the columns worked out at once.
    const std::uint8_t* dog_row = s.dog.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
    for (std::int32_t x = std::max(min_run_ + 1, search_from); x < std::min(w - 1, search_to); ++x) {
      // A run of dog ends just before x.
      if (dog_row[x] == 2 || dog_row[x - 1] != 2) continue;
      const std::int32_t end = x;
      bool long_run = true;
      for (std::int32_t k = end - min_run_; k < end - 1 && long_run; ++k) long_run = dog_row[k] == 2;
      if (!long_run) continue;
      const auto clear_behind = [&](std::int32_t row) {
        int covered = 0;
        for (std::int32_t k = end - tip_depth_; k < end; ++k) covered += s.is_dog(k, row) ? 1 : 0;
        return covered <= 1;
      };
      // The head's front is upright about the tip: a little above and below, the head ends near the
      // same column. A slanted edge (a tail, a leg, the back of a body) moves off sideways.
      const auto ends_near = [&](std::int32_t row) {
        for (std::int32_t k = end - tip_depth_ / 2; k <= end + 1; ++k)
          if (s.is_dog(k - 1, row) && !s.is_dog(k, row)) return true;
        return false;
      };
      const std::int32_t near_rows = std::max(row_step, (tip_rows / 3 + row_step - 1) / row_step * row_step);
      if (clear_behind(y - tip_rows) && clear_behind(y + tip_rows) && ends_near(y - near_rows) &&
          ends_near(y + near_rows))
        tips.push_back({y, end});
    }
  }

  // The front of a head at a row, to a fraction of a pixel: the pixels from inside the head to past
  // its end, each counted by how far its colour has gone from the track's towards the head's (a
  // blurred edge spreads its pixels, the sum keeps its place). Nothing when the head's colour is too
  // close to the track's.
  const auto front_at = [&](std::int32_t y, std::int32_t end, double& contrast) -> std::optional<double> {
    constexpr std::int32_t kInside = 4;
    constexpr std::int32_t kPast = 5;
    const std::int32_t from = end - kInside;
    if (from - 3 < 0 || end + kPast > w) return std::nullopt;
    std::array<double, 3> head{};
    for (int c = 0; c < 3; ++c) {
      std::array<double, 4> v{};
      for (std::int32_t k = 0; k < 4; ++k) {
        const Colour px = s.pixel(from - 4 + k, y);
        v[static_cast<std::size_t>(k)] = c == 0 ? px.b : c == 1 ? px.g : px.r;
      }
      std::sort(v.begin(), v.end());
      head[static_cast<std::size_t>(c)] = (v[1] + v[2]) / 2.0;
    }
    double sum = 0.0;
    contrast = 1e9;
    for (std::int32_t x = from; x < end + kPast; ++x) {
      const Colour t = s.track_at(x, y);
      const Colour p = s.pixel(x, y);
      const double vb = head[0] - t.b, vg = head[1] - t.g, vr = head[2] - t.r;
      const double length2 = vb * vb + vg * vg + vr * vr;
      contrast = std::min(contrast, std::sqrt(length2));
      if (length2 < kMinContrast * kMinContrast) return std::nullopt;
      const double a = ((p.b - t.b) * vb + (p.g - t.g) * vg + (p.r - t.r) * vr) / length2;
      sum += std::clamp(a, 0.0, 1.0);
    }
    return band_from_ + from + sum;
  };

  // Whether the jacket reaches to just behind the tip: set by jacket_of.
  bool jacket_at_head = false;
  const auto jacket_of = [&](double nose_x, std::int32_t nose_row) {
    JacketVotes votes;
    const auto x0 = static_cast<std::int32_t>(std::floor(nose_x - kJacketBack1 * dog_height_)) - band_from_;
    const auto x1 = static_cast<std::int32_t>(std::ceil(nose_x - kJacketBack0 * dog_height_)) - band_from_;
    const auto y0 = static_cast<std::int32_t>(std::ceil(nose_row + kJacketRow0 * dog_height_));
    const auto y1 = static_cast<std::int32_t>(std::floor(nose_row + kJacketRow1 * dog_height_));
    // Every other column, and every other row of a frame: the jacket is far larger than needed.
    const std::int32_t y_step = picture.field == 0 ? 2 : 1;
    const auto head_clear_from = static_cast<std::int32_t>(std::floor(nose_x - kJacketClear * dog_height_)) - band_from_;
    std::int32_t near_body = 0;
    std::int32_t near_jacket = 0;
    for (std::int32_t x = std::max(0, x0); x < std::min(w, x1); x += 2) {
      const bool near = x >= head_clear_from;
      bool black = false;
      bool bright = false;
      for (std::int32_t y = std::max(0, y0); y <= std::min(height_ - 1, y1); y += y_step) {
        if (picture.field != 0 && (y % 2) != first_row) continue;
        if (!s.is_dog(x, y)) continue;
        ++votes.body;
        const std::uint8_t* p = band.row(y) + 3 * x;
        const std::uint8_t* tb = track_.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                                  static_cast<std::size_t>(x)) * 3;
        const Colour t{tb[0] * s.gain, tb[1] * s.gain, tb[2] * s.gain};
        const auto level = [](double v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
        const JacketPixel kind = classify_jacket_pixel(Bgr{p[0], p[1], p[2]}, Bgr{level(t.b), level(t.g), level(t.r)});
        votes.add(kind);
        if (near) {
          ++near_body;
          near_jacket += kind != JacketPixel::none ? 1 : 0;
        }
        black = black || kind == JacketPixel::black;
        bright = bright || ((p[0] + p[1] + p[2]) * 100 > (t.b + t.g + t.r) * 130 && p[0] + p[1] + p[2] > 3 * 150);
      }
      if (picture.field != 0 && black) {
        ++votes.black_columns;
        if (bright) ++votes.banded_columns;
      }
    }
    // Not judged in a field: its colours are shared with the other field, half a frame on, whose
    // jacket lies further forward.
    jacket_at_head = picture.field == 0 && near_body >= 4 && 2 * near_jacket > near_body;
    return votes;
  };

  // Tips on neighbouring rows with nearly the same end are one nose; it is measured on the rows
  // about its furthest tip, and its front is the furthest of them.
  std::sort(tips.begin(), tips.end(), [](const Tip& a, const Tip& b) { return a.row < b.row || (a.row == b.row && a.end < b.end); });
  std::vector<bool> taken(tips.size(), false);
  for (std::size_t i = 0; i < tips.size(); ++i) {
    if (taken[i]) continue;
    Tip best = tips[i];
    taken[i] = true;
    std::int32_t last_row = tips[i].row;
    for (std::size_t j = i + 1; j < tips.size(); ++j) {
      if (taken[j]) continue;
      if (tips[j].row - last_row > 2 * row_step) break;
      if (std::abs(tips[j].end - best.end) > tip_depth_) continue;
      taken[j] = true;
      last_row = tips[j].row;
      if (tips[j].end > best.end) best = tips[j];
    }
    Nose nose;
    bool measured = false;
    for (std::int32_t y = best.row - 3 * row_step; y <= best.row + 3 * row_step; y += row_step) {
      if (y < 0 || y >= height_) continue;
      // The run's end on this row, near the tip's.
      std::int32_t end = -1;
      for (std::int32_t x = best.end - tip_depth_; x <= best.end + tip_depth_; ++x)
        if (s.is_dog(x - 1, y) && !s.is_dog(x, y)) end = x;
      if (end < 0) continue;
      double contrast = 0.0;
      const std::optional<double> front = front_at(y, end, contrast);
      if (!front) continue;
      if (!measured || *front > nose.x) {
        nose.x = *front;
        nose.row = y;
        nose.contrast = contrast;
        measured = true;
      }
    }
    if (!measured) continue;
    // Two tips of one head measured to the same front.
    const bool seen = std::any_of(noses.begin(), noses.end(), [&](const Nose& other) {
      return std::abs(other.row - nose.row) <= tip_rows && std::fabs(other.x - nose.x) <= tip_depth_;
    });
    if (seen) continue;
    nose.jacket = jacket_of(nose.x, nose.row);
    nose.jacket_at_head = jacket_at_head;
    noses.push_back(nose);
  }
}

AutoReading CrossingReader::finish() const {
  AutoReading reading;
  for (std::size_t i = 0; i < reading.boxes.size(); ++i) reading.boxes[i].box = static_cast<std::int16_t>(i + 1);
  std::int32_t pictures = 0;
  for (const Found& f : found_) pictures += f.gap ? 0 : 1;
  reading.pictures = pictures;
  if (pictures < 2) {
    reading = declined_reading("not read: too few pictures");
    reading.pictures = pictures;
    return reading;
  }

  struct Crossing {
    double time_ms;
    std::int32_t position;
    JacketDecision jacket;
    double contrast;
    std::int32_t row;
  };
  std::vector<Crossing> crossings;
  const double dog_area = dog_height_ * dog_height_;
  // A nose keeps its height from picture to picture; its tip row may wander within the head.
  const std::int32_t row_tolerance = std::max<std::int32_t>(4, tip_rows_);
  const auto same_head = [&](const Nose& earlier, const Nose& later, std::int32_t pictures_apart) {
    return std::abs(earlier.row - later.row) <= row_tolerance && later.x - earlier.x > 0.0 &&
           later.x - earlier.x <= static_cast<double>(max_step_) * pictures_apart;
  };
  // A nose measured far fainter than the same head on the pictures about it was not measured on the
  // head: its colour was taken from the track (the line's bright stripe beside a nose spreads in
  // the codec and lengthens the head's run). It is passed over, and the crossing is read from the
  // pictures either side.
  //
  // And a faint head (close to the sand's colour) whose front is measured just before the line is
  // not trusted either: the line's stripe, once the head covers it, stands out where the head does
  // not, so the front found is the stripe's edge, not the nose beyond it.
  const double stripe_reach = std::max(3.0, tip_depth_ / 2.0);
  const auto untrusted = [&](std::size_t picture, const Nose& n) {
    if (n.jacket_at_head) return true;
    const double before_line = line_at(n.row) - n.x;
    if (n.contrast < kFaintHead && before_line >= 0.0 && before_line <= stripe_reach) return true;
    const std::size_t from = picture >= kMaxPicturesBack ? picture - kMaxPicturesBack : 0;
    const std::size_t to = std::min(found_.size() - 1, picture + kMaxPicturesBack);
    for (std::size_t k = from; k <= to; ++k) {
      if (k == picture || found_[k].gap) continue;
      const auto apart = static_cast<std::int32_t>(k > picture ? k - picture : picture - k);
      for (const Nose& m : found_[k].noses) {
        const bool same = k > picture ? same_head(n, m, apart) : same_head(m, n, apart);
        if (same && n.contrast < kWeakContrast * m.contrast) return true;
      }
    }
    return false;
  };
  for (std::size_t i = 1; i < found_.size(); ++i) {
    const Found& after = found_[i];
    if (after.gap) continue;
    for (const Nose& a : after.noses) {
      if (a.x < line_at(a.row) || untrusted(i, a)) continue;
      // The nose before the line on an earlier picture. A nose missed on a picture or two (the head
      // against the line's own stripe, a leg beside it, a picture that could not be decoded) is
      // looked for further back: the dog runs evenly over a few hundredths of a second, so the
      // crossing interpolates as well over two or three steps. Where the head is already past the
      // line on an earlier picture, that picture's crossing is this dog's.
      const Nose* match = nullptr;
      std::size_t match_picture = 0;
      bool crossed_earlier = false;
      for (std::size_t back = 1; back <= kMaxPicturesBack && back <= i && match == nullptr && !crossed_earlier; ++back) {
        const Found& before = found_[i - back];
        if (before.gap) continue;
        for (const Nose& b : before.noses) {
          if (!same_head(b, a, static_cast<std::int32_t>(back)) || untrusted(i - back, b)) continue;
          if (b.x >= line_at(b.row)) {
            crossed_earlier = true;
            break;
          }
          if (match == nullptr || b.x > match->x) {
            match = &b;
            match_picture = i - back;
          }
        }
      }
      if (match == nullptr || crossed_earlier) continue;
      const Found& before = found_[match_picture];
      const NoseMark mark_before{row_time_(before.picture, match->row), match->x, static_cast<double>(match->row)};
      const NoseMark mark_after{row_time_(after.picture, a.row), a.x, static_cast<double>(a.row)};
      const InterpolatedCrossing crossing = interpolate_crossing(mark_before, mark_after, line_);
      if (!crossing.time_ms) continue;
      JacketVotes votes = a.jacket;
      votes += match->jacket;
      const auto min_votes = static_cast<std::int32_t>(std::lround(2.0 * kMinJacketShare * dog_area));
      JacketDecision jacket = decide_jacket(votes, min_votes);
      if (jacket.box == 0) {
        // The jacket is the same on every picture of the dog: where the two pictures about the line
        // do not tell it, the same head's pictures before and after them are asked too.
        const Nose* earliest = match;
        std::size_t earliest_picture = match_picture;
        for (std::size_t k = match_picture; k-- > 0 && match_picture - k <= kMaxPicturesBack;) {
          if (found_[k].gap) continue;
          for (const Nose& m : found_[k].noses)
            if (same_head(m, *earliest, static_cast<std::int32_t>(earliest_picture - k)) && !untrusted(k, m)) {
              votes += m.jacket;
              earliest = &m;
              earliest_picture = k;
              break;
            }
        }
        const Nose* latest = &a;
        std::size_t latest_picture = i;
        for (std::size_t k = i + 1; k < found_.size() && k - i <= kMaxPicturesBack; ++k) {
          if (found_[k].gap) continue;
          for (const Nose& m : found_[k].noses)
            if (same_head(*latest, m, static_cast<std::int32_t>(k - latest_picture)) && !untrusted(k, m)) {
              votes += m.jacket;
              latest = &m;
              latest_picture = k;
              break;
            }
        }
        jacket = decide_jacket(votes, min_votes);
      }
      crossings.push_back({*crossing.time_ms, after.picture.position, jacket, std::min(a.contrast, match->contrast), a.row});
    }
  }

  std::sort(crossings.begin(), crossings.end(), [](const Crossing& a, const Crossing& b) { return a.time_ms < b.time_ms; });
  for (const Crossing& c : crossings)
    reading.crossings.push_back({c.time_ms, c.position, c.row, c.jacket.box, c.jacket.share, c.jacket.why});
  std::map<int, std::vector<const Crossing*>> by_box;
  std::vector<const Crossing*> unknown;
  for (const Crossing& c : crossings) {
    if (c.jacket.box == 0) unknown.push_back(&c);
    else by_box[c.jacket.box].push_back(&c);
  }
  for (BoxReading& box : reading.boxes) {
    const auto it = by_box.find(box.box);
    if (it == by_box.end()) {
      if (unknown.empty()) {
        box.problem = "not read: no nose with this jacket found crossing the line";
      } else {
        std::string times;
        for (const Crossing* c : unknown)
          times += (times.empty() ? "" : ", ") + time_text(c->time_ms) + " (" + c->jacket.why + ")";
        box.problem = std::string("not read: no jacket could be told on the dog") + (unknown.size() > 1 ? "s" : "") +
                      " crossing at " + times;
      }
      continue;
    }
    if (it->second.size() > 1) {
      box.problem = "not read: " + std::to_string(it->second.size()) + " crossings showed this jacket";
      continue;
    }
    const Crossing& c = *it->second.front();
    box.time_ms = c.time_ms;
    box.position = c.position;
    box.confidence = std::clamp(c.jacket.share * std::min(1.0, c.contrast / 40.0), 0.0, 1.0);
  }
  return reading;
}

}  // namespace runora
