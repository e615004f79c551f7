#pragma once
// The simulator's random numbers: the same seed gives the same race on every machine and compiler,
// so the numbers are drawn from a fixed generator and turned into ranges by our own arithmetic
// (the standard distributions are allowed to differ between library implementations).
#include <cstdint>
#include <random>

namespace runora {

class SeededRandom {
 public:
  explicit SeededRandom(std::uint64_t seed) : engine_(seed) {}

  // Uniform in [low, high).
  double uniform(double low, double high) {
    const double unit = static_cast<double>(engine_() >> 11) * 0x1.0p-53;
    return low + (high - low) * unit;
  }
  // Uniform whole number in [low, high].
  std::int64_t whole(std::int64_t low, std::int64_t high) {
    const auto span = static_cast<std::uint64_t>(high - low) + 1u;
    return low + static_cast<std::int64_t>(engine_() % span);
  }

 private:
  std::mt19937_64 engine_;
};

}  // namespace runora
