#pragma once
// Class_JPG_Bench: how long this machine takes to compress one stored frame of a crop size, the
// figure that says whether a heat's frames can be compressed while the next heat is prepared.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "capture/dib_section.h"
#include "infra/program_globals.h"

namespace runora {

class Class_JPG_Bench {
 public:
  using MillClock = std::function<std::int32_t()>;
  static constexpr int kRuns = 10;
  static constexpr std::int32_t kQuality = 80;
  static constexpr int kRandomLines = 500;

  // `clock` gives the millisecond timer readings the time is measured with (timeGetTime when
  // empty); `seed` fixes the random lines, so every machine compresses the same picture.
  explicit Class_JPG_Bench(MillClock clock = {}, std::uint32_t seed = 20240601U);

  // JPG_Bench: creates the benchmark picture at width × height, draws random lines on it (a black
  // picture compresses far faster than any camera frame) and compresses it 10 times at quality 80.
  // Returns the whole milliseconds per compression (at most 32767). Throws Failure 7 when the
  // picture cannot be created and the encoder's Failure 26001 when a compression fails.
  std::int16_t JPG_Bench(std::int32_t width, std::int32_t height);

  std::int16_t last_time() const { return last_time_; }
  const cDIBSection& image() const { return image_; }

 private:
  void fill_with_random_lines();

  MillClock clock_;
  std::uint32_t seed_;
  cDIBSection image_;
  std::int16_t last_time_ = 0;
};

// JPEG_bench_to_mess: the report of one benchmark run over the crop sizes ("400*880", ...), each
// split at "*" into width and height. Throws Failure 13 for a caption that is not "W*H", and passes
// on the benchmark's failures; no report text is made then.
std::string JPEG_bench_to_mess(Class_JPG_Bench& bench, const std::vector<std::string>& crop_captions,
                               const ProgramGlobals& g, const std::string& date_time_text);

}  // namespace runora
