/*
 * Measures how long JPEG compression takes for a crop size, and builds the report over several
 * sizes. JPG_Bench creates a picture of that size, fills it with seeded random lines and times
 * kRuns compressions with the injected clock. JPEG_bench_to_mess parses each "W*H" caption, runs
 * the benchmark for it and appends the result to the report. The report text accumulates with CRLF
 * line ends.
 */
#include "capture/class_jpg_bench.h"

#include <algorithm>
#include <random>

#include "capture/jpeg_codec.h"
#include "capture/wu_lines.h"
#include "infra/failure.h"
#include "infra/whole_number.h"
#include "platform/clock.h"

namespace runora {
namespace {

// The encoder's room: the historic 100,000 bytes, or more for a picture whose random content
// would not fit them, so the benchmark measures compression instead of failing on the buffer.
std::size_t buffer_size_for(const cDIBSection& image) {
  // The buffer is twice the image bytes plus 65536, and never less than 100000. Example: a
  // 40,000-byte image gets 145,536.
  const std::size_t worst = static_cast<std::size_t>(image.SizeImage()) * 2U + 65536U;
  return std::max<std::size_t>(100000U, worst);
}

std::int32_t caption_number(std::string_view text, const std::string& caption) {
  // Any text that is not a whole number is turned into a type-mismatch Failure that names the
  // whole caption.
  const auto value = parse_whole_number<std::int32_t>(text, {}, 1);
  if (!value.ok()) throw Failure(failure_number::type_mismatch, "Crop size \"" + caption + "\" is not width*height");
  return value.value;
}

}  // namespace

Class_JPG_Bench::Class_JPG_Bench(MillClock clock, std::uint32_t seed)
    : clock_(clock ? std::move(clock) : MillClock(timeGetTime)), seed_(seed) {}

void Class_JPG_Bench::fill_with_random_lines() {
  // The generator is re-seeded on every call, so each size gets the same sequence of lines on
  // every machine and in every run.
  std::mt19937 random(seed_);
  std::uniform_int_distribution<std::int32_t> any_x(0, image_.Width() - 1);
  std::uniform_int_distribution<std::int32_t> any_y(0, image_.Height() - 1);
  std::uniform_int_distribution<std::int32_t> any_byte(0, 255);
  std::uniform_int_distribution<std::int32_t> any_width(1, 4);
  const auto byte = [&] { return static_cast<std::uint8_t>(any_byte(random)); };
  for (int i = 0; i < kRandomLines; ++i) {
    const LinePoint a{static_cast<std::int16_t>(any_x(random)), static_cast<std::int16_t>(any_y(random))};
    const LinePoint b{static_cast<std::int16_t>(any_x(random)), static_cast<std::int16_t>(any_y(random))};
    // A braced initializer evaluates its elements left to right, so the order in which random
    // numbers are drawn, and therefore the picture, is fixed.
    const Bgr colour{byte(), byte(), byte()};
    WuLines::draw_line(image_, a, b, colour, static_cast<std::int16_t>(any_width(random)));
  }
}

std::int16_t Class_JPG_Bench::JPG_Bench(std::int32_t width, std::int32_t height) {
  // Line points are 16-bit; no crop size comes near that.
  if (width > 32767 || height > 32767 || !image_.Create(width, height)) {
    throw Failure(failure_number::out_of_memory,
                  "Cannot create a benchmark picture of " + std::to_string(width) + "*" + std::to_string(height));
  }
  fill_with_random_lines();
  std::vector<std::uint8_t> buffer(buffer_size_for(image_));
  const std::int32_t before = clock_();
  for (int run = 0; run < kRuns; ++run) {
    // The size is set afresh before every run and capped so that it fits an int32.
    auto size = static_cast<std::int32_t>(std::min<std::size_t>(buffer.size(), 0x7FFFFFFF));
    Encode_JPG(image_, buffer.data(), size, kQuality);
  }
  const std::int32_t elapsed = mill_diff(clock_(), before);
  // The per-run average uses integer division: 1234 ms for 10 runs gives 123.
  last_time_ = static_cast<std::int16_t>(std::clamp(elapsed / kRuns, 0, 32767));
  return last_time_;
}

std::string JPEG_bench_to_mess(Class_JPG_Bench& bench, const std::vector<std::string>& crop_captions,
                               const ProgramGlobals& g, const std::string& date_time_text) {
  std::string text = "JPG compression benchmark at: " + date_time_text + "\r\n";
  text += "Computer name = " + g.computer_name + "\r\n";
  text += "CPU info: " + g.cpu_description + " \r\n";
  for (const std::string& caption : crop_captions) {
    // The caption is split at its first '*', so "400*880" gives width 400 and height 880.
    const std::size_t star = caption.find('*');
    if (star == std::string::npos) {
      throw Failure(failure_number::type_mismatch, "Crop size \"" + caption + "\" is not width*height");
    }
    const std::int32_t width = caption_number(std::string_view(caption).substr(0, star), caption);
    const std::int32_t height = caption_number(std::string_view(caption).substr(star + 1), caption);
    const std::int16_t ms = bench.JPG_Bench(width, height);
    // Each caption adds a line such as "400*880 =  123ms", with two spaces before the number.
    text += "\r\n" + caption + " =  " + std::to_string(ms) + "ms";
  }
  text += "\r\n---Report end---";
  return text;
}

}  // namespace runora
