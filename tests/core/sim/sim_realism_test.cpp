// The realistic camera picture: seeded and reproducible, never moving a dog, and blurred around the
// place the geometry gives for the picture's moment.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "infra/failure.h"
#include "sim/track_simulator.h"

namespace runora {
namespace {

constexpr SimFormat kSmall{360, 288, 50, false};

std::vector<std::uint8_t> bytes_of(const SimFrame& f) { return {f.data(), f.data() + f.size_bytes()}; }

TrackSimulator real_track(std::uint32_t seed, SimRealism realism = SimRealism::track_camera()) {
  return TrackSimulator(TrackSettings{.seed = seed, .format = kSmall, .realism = realism});
}

TEST(SimRealism, seeded_and_reproducible) {
  EXPECT_TRUE(TrackSettings{}.realism.is_clean()) << "existing users keep the clean drawing";
  TrackSimulator a = real_track(7);
  TrackSimulator b = real_track(7);
  TrackSimulator other_seed = real_track(8);
  TrackSimulator clean(TrackSettings{.seed = 7, .format = kSmall});
  const double t = a.plan().leader_crossing_ms() - 30.0;
  SimFrame fa, fb, fc, later, other, plain;
  a.render(t, fa);
  b.render(t, fb);
  a.render(t + 20.0, later);
  other_seed.render(t, other);
  clean.render(t, plain);
  EXPECT_EQ(bytes_of(fa), bytes_of(fb)) << "same seed, same moment: the same picture";
  a.render(t, fc);
  EXPECT_EQ(bytes_of(fa), bytes_of(fc)) << "rendering again changes nothing";
  EXPECT_NE(bytes_of(fa), bytes_of(later));
  EXPECT_NE(bytes_of(fa), bytes_of(other));
  EXPECT_NE(bytes_of(fa), bytes_of(plain));

  // The noise is of the size asked for: an empty stretch of sand differs from its clean self by
  // about the light's gain and a spread of about noise_levels.
  SimRealism noise_only;
  noise_only.noise_levels = 3.0;
  TrackSimulator noisy = real_track(7, noise_only);
  SimFrame n;
  noisy.render(0.0, n);
  clean.render(0.0, plain);
  double sum = 0.0, sum_sq = 0.0;
  int count = 0;
  for (std::int32_t y = 200; y < 260; ++y)
    for (std::int32_t x = 0; x < 3 * 100; ++x) {
      const double d = static_cast<double>(n.row_from_top(y)[x]) - plain.row_from_top(y)[x];
      sum += d;
      sum_sq += d * d;
      ++count;
    }
  const double mean = sum / count;
  EXPECT_NEAR(mean, 0.0, 0.2);
  EXPECT_NEAR(std::sqrt(sum_sq / count - mean * mean), 3.0, 0.3);
}

TEST(SimRealism, truth_and_noses_stay_where_they_were) {
  for (std::uint32_t seed : {1u, 2u, 3u}) {
    TrackSimulator clean(TrackSettings{.seed = seed, .format = kSmall});
    TrackSimulator real = real_track(seed);
    for (int box = 1; box <= 6; ++box) {
      EXPECT_EQ(real.true_crossing_ms(box), clean.true_crossing_ms(box));
      const double t = clean.true_crossing_ms(box) - 7.5;
      EXPECT_EQ(real.nose_x(box, t), clean.nose_x(box, t));
    }
    EXPECT_EQ(real.line_x(), clean.line_x());
  }
  // Seen from the side, neighbouring lanes are closer than a dog is high, the far lane highest.
  TrackSimulator real = real_track(1);
  for (int box = 2; box <= 6; ++box) {
    EXPECT_GT(real.nose_y(box), real.nose_y(box - 1));
    EXPECT_NEAR(real.nose_y(box) - real.nose_y(box - 1), 0.5 * 0.115 * kSmall.height, 1e-9);
  }
  EXPECT_THROW(TrackSimulator(TrackSettings{.realism = SimRealism{.lane_overlap = 0.95}}), Failure);
  EXPECT_THROW(real.set_realism(SimRealism{.exposure_ms = -1.0}), Failure);
  EXPECT_EQ(real.realism(), SimRealism::track_camera()) << "a refused setting leaves the old ones";
}

TEST(SimRealism, blurred_nose_is_half_way_at_the_picture_moment) {
  // Only blur: the nose's smeared edge crosses half way from sand to coat where the geometry puts
  // the nose at the picture's time.
  SimRealism blur_only;
  blur_only.exposure_ms = 4.0;
  TrackSimulator blurred = real_track(5, blur_only);
  TrackSimulator sharp(TrackSettings{.seed = 5, .format = kSmall});
  const int box = 1;
  const double t = blurred.true_crossing_ms(box) - 200.0;  // well inside the picture, left of the line
  const double nose = blurred.nose_x(box, t);
  ASSERT_GT(nose, 40.0);
  SimFrame picture, empty;
  blurred.render(t, picture);
  sharp.render(0.0, empty);
  const auto y = static_cast<std::int32_t>(blurred.nose_y(box));
  const auto coat_x = static_cast<std::int32_t>(nose) - 8;  // well inside the head
  const std::uint8_t* row = picture.row_from_top(y);
  const std::uint8_t* sand = empty.row_from_top(y);
  const double coat = row[3 * coat_x + 1];
  double half_way = -1.0;
  for (std::int32_t x = coat_x; x + 1 < kSmall.width; ++x) {
    const double share_here = (row[3 * x + 1] - sand[3 * x + 1]) / (coat - sand[3 * x + 1]);
    const double share_next = (row[3 * x + 4] - sand[3 * x + 4]) / (coat - sand[3 * x + 4]);
    if (share_here >= 0.5 && share_next < 0.5) {
      // Pixel centres at x + 0.5; the edge lies where the share falls through one half.
      half_way = x + 0.5 + (share_here - 0.5) / (share_here - share_next);
      break;
    }
  }
  EXPECT_NEAR(half_way, nose, 0.75);
}

}  // namespace
}  // namespace runora
