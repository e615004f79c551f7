#include "sim/camera_effects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

#include "sim/seeded_random.h"

namespace runora {
namespace {

// A fixed table of standard normal numbers (the sum of twelve uniforms less six is close enough
// for sensor noise and the same on every machine).
const std::array<float, 4096>& normal_table() {
  static const std::array<float, 4096> table = [] {
    std::array<float, 4096> t{};
    SeededRandom random(std::uint64_t{0x5EED5EED5EED5EEDu});
    for (float& v : t) {
      double sum = 0.0;
      for (int i = 0; i < 12; ++i) sum += random.uniform(0.0, 1.0);
      v = static_cast<float>(sum - 6.0);
    }
    return t;
  }();
  return table;
}

std::uint64_t split_mix(std::uint64_t x) {
  x += std::uint64_t{0x9E3779B97F4A7C15u};
  x = (x ^ (x >> 30)) * std::uint64_t{0xBF58476D1CE4E5B9u};
  x = (x ^ (x >> 27)) * std::uint64_t{0x94D049BB133111EBu};
  return x ^ (x >> 31);
}

std::uint8_t clamp_level(float v) {
  if (v <= 0.0f) return 0;
  if (v >= 255.0f) return 255;
  return static_cast<std::uint8_t>(v + 0.5f);
}

}  // namespace

void DogLayer::reset(std::int32_t width, std::int32_t height) {
  colours.resize(width, height);
  covered.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
}

bool DogLayer::row_covered(std::int32_t y) const {
  const auto w = static_cast<std::size_t>(colours.width());
  const auto* row = covered.data() + static_cast<std::size_t>(y) * w;
  return std::find(row, row + w, std::uint8_t{1}) != row + w;
}

void lay_blurred_dogs(SimFrame& track, const DogLayer& dogs, double blur_px) {
  const std::int32_t w = track.width();
  const std::int32_t h = track.height();
  if (dogs.colours.width() != w || dogs.colours.height() != h) return;
  // Running sums of the dogs' colours (weighted by cover) and of the cover along a row: the smear
  // over [c - L/2, c + L/2] of a row of whole pixels is a difference of two interpolated sums.
  std::vector<double> sums(static_cast<std::size_t>(w + 1) * 4);
  const double half = std::max(0.0, blur_px) / 2.0;
  for (std::int32_t y = 0; y < h; ++y) {
    const std::uint8_t* cover = dogs.covered.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
    const std::uint8_t* first_dog = std::find(cover, cover + w, std::uint8_t{1});
    if (first_dog == cover + w) continue;
    // Only the stretch of the row the dogs and their smear reach needs any work.
    const auto covered_from = static_cast<std::int32_t>(first_dog - cover);
    std::int32_t covered_to = w;
    while (covered_to > covered_from && cover[covered_to - 1] == 0) --covered_to;
    const std::uint8_t* colour = dogs.colours.row_from_top(y);
    std::uint8_t* out = track.row_from_top(y);
    if (half < 1e-6) {
      for (std::int32_t x = 0; x < w; ++x)
        if (cover[x] != 0) std::memcpy(out + 3 * x, colour + 3 * x, 3);
      continue;
    }
    for (int c = 0; c < 4; ++c) sums[static_cast<std::size_t>(c)] = 0.0;
    for (std::int32_t x = 0; x < w; ++x) {
      const double a = cover[x] != 0 ? 1.0 : 0.0;
      const std::size_t at = static_cast<std::size_t>(x) * 4;
      sums[at + 4] = sums[at + 0] + a * colour[3 * x];
      sums[at + 5] = sums[at + 1] + a * colour[3 * x + 1];
      sums[at + 6] = sums[at + 2] + a * colour[3 * x + 2];
      sums[at + 7] = sums[at + 3] + a;
    }
    // Sum of channel c over [0, u), u in pixels, pixels beyond the row counted as uncovered.
    const auto sum_to = [&](double u, int c) {
      if (u <= 0.0) return 0.0;
      if (u >= static_cast<double>(w)) return sums[static_cast<std::size_t>(w) * 4 + static_cast<std::size_t>(c)];
      const auto i = static_cast<std::size_t>(u);
      const double f = u - static_cast<double>(i);
      const double lo = sums[i * 4 + static_cast<std::size_t>(c)];
      const double hi = sums[(i + 1) * 4 + static_cast<std::size_t>(c)];
      return lo + (hi - lo) * f;
    };
    const double length = 2.0 * half;
    const auto reach = static_cast<std::int32_t>(std::ceil(half)) + 1;
    for (std::int32_t x = std::max(0, covered_from - reach); x < std::min(w, covered_to + reach); ++x) {
      const double centre = static_cast<double>(x) + 0.5;
      const double a = (sum_to(centre + half, 3) - sum_to(centre - half, 3)) / length;
      if (a <= 0.0) continue;
      for (int c = 0; c < 3; ++c) {
        const double dog = (sum_to(centre + half, c) - sum_to(centre - half, c)) / length;
        const double v = dog + (1.0 - a) * out[3 * x + c];
        out[3 * x + c] = clamp_level(static_cast<float>(v));
      }
    }
  }
}

void apply_light_and_noise(SimFrame& frame, const SimRealism& realism, double race_ms, std::uint64_t noise_key) {
  const std::int32_t w = frame.width();
  const std::int32_t h = frame.height();
  const double drift = 1.0 + realism.light_drift * std::sin(2.0 * std::numbers::pi * race_ms / 1000.0 /
                                                             std::max(0.1, realism.light_drift_period_s));
  // The light falls off from the top left corner: most across the picture, some downwards. One
  // gain per colour value of a row, so the loop below is plain arithmetic over the row's bytes.
  const auto row_bytes = static_cast<std::size_t>(w) * 3;
  std::vector<float> column_gain(row_bytes);
  for (std::int32_t x = 0; x < w; ++x) {
    const auto g = static_cast<float>(1.0 - realism.light_falloff * 0.7 * (static_cast<double>(x) + 0.5) / w);
    for (std::size_t c = 0; c < 3; ++c) column_gain[static_cast<std::size_t>(x) * 3 + c] = g;
  }
  // Sensor noise: each row reads a run of a long seeded table of normal numbers from a start drawn
  // from the picture's key and the row, so every picture and row has its own noise.
  const auto& normals = normal_table();
  constexpr std::size_t kNoiseLength = 1u << 16;
  std::vector<float> noise(kNoiseLength + row_bytes);
  {
    std::uint64_t state = split_mix(std::uint64_t{0x6E6F697365u}) | 1u;
    const auto sigma = static_cast<float>(realism.noise_levels);
    for (float& n : noise) {
      state ^= state << 13;
      state ^= state >> 7;
      state ^= state << 17;
      n = sigma * normals[state & 4095u];
    }
  }
  for (std::int32_t y = 0; y < h; ++y) {
    const auto row_gain =
        static_cast<float>(drift * (1.0 - realism.light_falloff * 0.3 * (static_cast<double>(y) + 0.5) / h));
    constexpr std::uint64_t kRowMix = 0xD1B54A32D192ED03u;
    const std::uint64_t row_key = std::uint64_t{static_cast<std::uint32_t>(y)} * kRowMix;
    const float* row_noise = noise.data() + (split_mix(noise_key ^ row_key) % kNoiseLength);
    std::uint8_t* p = frame.row_from_top(y);
    for (std::size_t i = 0; i < row_bytes; ++i) {
      const float v = static_cast<float>(p[i]) * row_gain * column_gain[i] + row_noise[i];
      p[i] = clamp_level(v);
    }
  }
}

}  // namespace runora
