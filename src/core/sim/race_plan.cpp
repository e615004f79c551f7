/*
 * Builds each race's plan from the seed alone, so the same seed and length always give the same
 * plan. One SeededRandom stream is drawn in a fixed order: the race speed, six crossing times, the
 * optional near tie, then each box's stride and coat in turn. Moving or adding any draw shifts
 * every value drawn after it. The finished crossing times give the leader and the last dog, and
 * each DogRun is searched for the moment its tail tip clears the line.
 */
#include "sim/race_plan.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "infra/failure.h"
#include "sim/dog_figure.h"
#include "sim/seeded_random.h"

namespace runora {
namespace {

// Greyhound coats (blue, green, red): fawn, red fawn, brindle, blue, white and fawn, dark brindle.
// None is black, so the black jacket of box 4 still stands out.
constexpr Bgr kCoats[] = {
    {96, 150, 196}, {60, 100, 170}, {50, 75, 105}, {120, 112, 104}, {200, 215, 225}, {40, 52, 70},
};
// Kept in the same order and count as kCoats, since coat and coat_name index both with the same
// coats_ entry.
constexpr const char* kCoatNames[] = {"fawn", "red fawn", "brindle", "blue", "white and fawn", "dark brindle"};

}  // namespace

RacePlan::RacePlan(std::uint32_t seed, std::int32_t race_length_m) : seed_(seed), race_length_m_(race_length_m) {
  if (race_length_m < kMinRaceLength_m || race_length_m > kMaxRaceLength_m) {
    throw Failure(failure_number::invalid_argument,
                  "Race length " + std::to_string(race_length_m) + " m is outside " +
                      std::to_string(kMinRaceLength_m) + " to " + std::to_string(kMaxRaceLength_m) + " m");
  }
  // Mix the seed so that neighbouring seeds give unrelated races.
  SeededRandom random(0x9E3779B97F4A7C15ull * (static_cast<std::uint64_t>(seed) + 1u));
  // Worked example: 480 m at a drawn 16 m/s gives 30000 ms, plus 1100 ms, so the typical crossing
  // is 31100 ms.
  const double length = static_cast<double>(race_length_m);
  const double race_speed_mps = random.uniform(15.6, 16.6);
  const double typical_ms = length / race_speed_mps * 1000.0 + 1100.0;

  std::vector<std::int32_t> crossing(kBoxes);
  for (auto& t : crossing) {
    // Three uniforms summed lie in (-3, 3) and bunch near 0, so crossings fall within 840 ms of
    // typical. The floor of 1000 ms keeps DogRun's crossing time positive.
    const double spread = random.uniform(-1, 1) + random.uniform(-1, 1) + random.uniform(-1, 1);
    t = std::max<std::int32_t>(1000, static_cast<std::int32_t>(std::lround(typical_ms + spread * 280.0)));
  }
  // About every other race two dogs meet on the line, a dead heat or within a few milliseconds.
  if (random.uniform(0, 1) < 0.5) {
    // The second box is drawn from five values and stepped past the first, so the two always
    // differ and each other box is equally likely.
    const auto first = static_cast<std::size_t>(random.whole(0, kBoxes - 1));
    auto second = static_cast<std::size_t>(random.whole(0, kBoxes - 2));
    if (second >= first) ++second;
    // In 40 % of these races the two dogs cross in the same millisecond; otherwise they are 1 to
    // 15 ms apart.
    const std::int64_t apart = random.uniform(0, 1) < 0.4 ? 0 : random.whole(1, 15);
    crossing[second] = crossing[first] + static_cast<std::int32_t>(apart);
  }

  // Box i + 1's stride and coat are drawn only after every crossing time, one box at a time.
  for (int i = 0; i < kBoxes; ++i) {
    DogStride stride;
    stride.start_up_s = random.uniform(0.8, 1.5);
    stride.surge = random.uniform(0.02, 0.08);
    stride.surge_period_s = random.uniform(3.5, 9.0);
    stride.surge_phase = random.uniform(0.0, 2.0 * std::numbers::pi);
    dogs_.emplace_back(length, crossing[static_cast<std::size_t>(i)], stride);
    // Boxes may share a coat, since each index is drawn independently.
    coats_.push_back(static_cast<std::size_t>(random.whole(0, std::size(kCoats) - 1)));
  }

  // Taken after any tie is applied, so the leader and last crossings already include it.
  leader_crossing_ms_ = *std::min_element(crossing.begin(), crossing.end());
  last_crossing_ms_ = *std::max_element(crossing.begin(), crossing.end());
  double clear = 0.0;
  // A dog is clear once its nose is kNoseToTailTip_m past the line. The latest such time is found
  // to 0.01 ms and rounded up to a whole millisecond.
  for (const DogRun& dog : dogs_) clear = std::max(clear, dog.time_at_progress_ms(length + dog_figure::kNoseToTailTip_m));
  last_clear_ms_ = static_cast<std::int32_t>(std::ceil(clear));
}

// Boxes are numbered from 1; the vectors hold box 1 at index 0.
const DogRun& RacePlan::dog(int box) const {
  if (box < 1 || box > kBoxes) throw Failure(failure_number::out_of_range, "Box " + std::to_string(box) + " does not exist");
  return dogs_[static_cast<std::size_t>(box - 1)];
}

Bgr RacePlan::coat(int box) const {
  if (box < 1 || box > kBoxes) throw Failure(failure_number::out_of_range, "Box " + std::to_string(box) + " does not exist");
  return kCoats[coats_[static_cast<std::size_t>(box - 1)]];
}

const char* RacePlan::coat_name(int box) const {
  if (box < 1 || box > kBoxes) throw Failure(failure_number::out_of_range, "Box " + std::to_string(box) + " does not exist");
  return kCoatNames[coats_[static_cast<std::size_t>(box - 1)]];
}

}  // namespace runora
