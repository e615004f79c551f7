#pragma once
// The seeded plan of one race: for each of the six boxes the dog's run (its crossing time and speed
// profile) and its coat colour. The same seed and race length always give the same plan; some
// seeds put two dogs on the line in the same millisecond or a few apart.
#include <cstdint>
#include <vector>

#include "capture/bgr.h"
#include "sim/dog_run.h"

namespace runora {

class RacePlan {
 public:
  static constexpr int kBoxes = 6;
  static constexpr int kMinRaceLength_m = 50;
  static constexpr int kMaxRaceLength_m = 2000;

  // Throws Failure 5 for a race length outside kMinRaceLength_m..kMaxRaceLength_m.
  RacePlan(std::uint32_t seed, std::int32_t race_length_m);

  std::uint32_t seed() const { return seed_; }
  std::int32_t race_length_m() const { return race_length_m_; }
  // Box 1 to 6; throws Failure 9 for any other box.
  const DogRun& dog(int box) const;
  Bgr coat(int box) const;
  // "fawn", "brindle", ...: what the coat is called.
  const char* coat_name(int box) const;
  std::int32_t leader_crossing_ms() const { return leader_crossing_ms_; }
  std::int32_t last_crossing_ms() const { return last_crossing_ms_; }
  // First whole millisecond at which the tail of the last dog is past the line.
  std::int32_t last_clear_ms() const { return last_clear_ms_; }

 private:
  std::uint32_t seed_;
  std::int32_t race_length_m_;
  std::vector<DogRun> dogs_;
  std::vector<std::size_t> coats_;  // into the table of coats
  std::int32_t leader_crossing_ms_ = 0;
  std::int32_t last_crossing_ms_ = 0;
  std::int32_t last_clear_ms_ = 0;
};

}  // namespace runora
