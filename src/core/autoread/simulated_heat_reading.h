#pragma once
// The automatic reading of a heat of the track simulator, without a recording file: the pictures
// the camera would deliver around the finish, cut to the crop window, passed through the JPEG codec
// at the recording's quality, and read as a recording of them would be. The truth is known, so the
// reading can be judged; the tests and the bench measure the reader with it.
#include <array>
#include <cstdint>
#include <functional>

#include "autoread/auto_reading.h"
#include "autoread/crossing_reader.h"
#include "sim/track_simulator.h"

namespace runora {

struct SimulatedReadingOptions {
  std::uint32_t seed = 1;
  SimFormat format{};
  SimRealism realism = SimRealism::track_camera();
  std::int32_t crop_width = 600;   // centred in the camera's picture, as the capture channel crops it
  std::int32_t phase_ms = 0;       // when the first frame falls, 0 to a frame step
  std::int32_t jpeg_quality = 80;  // the recording's base quality; 0 reads the raw pictures
  // When each row was seen; by default the simulated camera's own (its readout, timing/row_time).
  RowTime row_time;
  // Pictures for which this says yes reach the reader as pictures that could not be decoded.
  std::function<bool(const ReadPicture&)> lose_picture;
  // Told each picture's band just after the reader took it (tests look at what it saw).
  std::function<void(const ReadPicture&, const BandView&, const CrossingReader&)> after_picture;
};

struct SimulatedReading {
  AutoReading reading;
  // What a perfect reading would store for each box: the true crossing plus the 2 ms every
  // picture's elapsed time carries (box 1 at index 0).
  std::array<double, 6> stored_truth_ms{};
  std::array<std::int32_t, 6> true_crossing_ms{};
  std::array<const char*, 6> coat_names{};  // what each dog's coat is called, for the bench's diagnosis
};

// Elapsed milliseconds a picture's time carries beyond the scene's race time (the elapsed-time
// rule's 2 ms; the goal compensation takes out the camera's pipe delay exactly).
inline constexpr double kElapsedRule_ms = 2.0;

// Throws Failure for options the simulator refuses.
SimulatedReading read_simulated_heat(const SimulatedReadingOptions& options);

}  // namespace runora
