/*
 * Tests Class_JPG_Bench's timing result and the picture it compresses, the text report that
 * JPEG_bench_to_mess builds from several crop sizes, and the failure numbers raised on bad sizes.
 * readings() stands in for the millisecond timer, so each run's elapsed time is fixed. The
 * expectations show that one benchmark reads the timer twice and returns the elapsed milliseconds
 * divided by ten, with the fraction dropped. coloured_pixels counts non-black pixels, so two
 * benchmarks can be compared on content.
 */
#include "capture/class_jpg_bench.h"

#include <gtest/gtest.h>

#include <deque>

#include "infra/failure.h"

namespace runora {
namespace {

// A millisecond timer that reads the given values in turn, then keeps the last.
Class_JPG_Bench::MillClock readings(std::deque<std::int32_t> values) {
  // The copy of the deque is captured and the lambda is mutable, so each call takes the next value
  // from that copy. The last value is kept for every later read, so readings({0}) returns 0
  // forever.
  return [values]() mutable {
    const std::int32_t v = values.front();
    if (values.size() > 1) values.pop_front();
    return v;
  };
}

// Counts pixels that differ from a default Bgr{}, that is, pixels that are not black, by visiting
// every row and column.
std::size_t coloured_pixels(const cDIBSection& p) {
  std::size_t n = 0;
  for (std::int32_t y = 0; y < p.Height(); ++y) {
    for (std::int32_t x = 0; x < p.Width(); ++x) {
      if (!(p.pixel(x, y) == Bgr{})) ++n;
    }
  }
  return n;
}

TEST(JpegBenchmark, time_is_the_whole_milliseconds_per_compression_of_ten) {
  // The two reads give 1257 − 1000 = 257 ms for ten compressions, and 25.7 ms is cut to 25.
  Class_JPG_Bench bench(readings({1000, 1257}));
  EXPECT_EQ(bench.JPG_Bench(400, 880), 25);
  EXPECT_EQ(bench.last_time(), 25);
  EXPECT_EQ(bench.image().Width(), 400);
  EXPECT_EQ(bench.image().Height(), 880);

  Class_JPG_Bench quick(readings({-5, 4}));  // across the timer's wrap: 9 ms for ten
  // 0.9 ms per compression is cut to 0.
  EXPECT_EQ(quick.JPG_Bench(64, 48), 0);
}

TEST(JpegBenchmark, compresses_a_picture_full_of_random_lines_the_same_on_every_machine) {
  // Both timers stay at 0, so only the picture contents are compared, not the timing.
  Class_JPG_Bench a(readings({0}));
  Class_JPG_Bench b(readings({0}));
  a.JPG_Bench(200, 160);
  b.JPG_Bench(200, 160);
  const std::size_t coloured = coloured_pixels(a.image());
  EXPECT_GT(coloured, 200U * 160U / 4U);  // a picture with content, not a black frame
  EXPECT_EQ(coloured, coloured_pixels(b.image()));
  // The sampling checks every 7th row and every 5th column, as the coloured counts were already
  // compared in full.
  for (std::int32_t y = 0; y < 160; y += 7) {
    for (std::int32_t x = 0; x < 200; x += 5) ASSERT_EQ(a.image().pixel(x, y), b.image().pixel(x, y));
  }
}

TEST(JpegBenchmark, report_lists_every_crop_size) {
  ProgramGlobals g;
  g.computer_name = "TRACKPC";
  g.cpu_description = "CPU= 6 2 core 2.9GHz";
  // Each benchmark reads the timer twice: 0 -> 120, 120 -> 420, 420 -> 600 ms for ten compressions.
  Class_JPG_Bench bench(readings({0, 120, 120, 420, 420, 600}));
  // The elapsed times 120, 300 and 180 ms give 12, 30 and 18 per compression, listed in caption
  // order.
  const std::string text =
      JPEG_bench_to_mess(bench, {"400*880", "600*1080", "576*720"}, g, "2024-06-01 14:05:09");
  EXPECT_EQ(text,
            "JPG compression benchmark at: 2024-06-01 14:05:09\r\n"
            "Computer name = TRACKPC\r\n"
            "CPU info: CPU= 6 2 core 2.9GHz \r\n"
            "\r\n400*880 =  12ms"
            "\r\n600*1080 =  30ms"
            "\r\n576*720 =  18ms"
            "\r\n---Report end---");
}

TEST(JpegBenchmark, a_crop_size_that_is_not_width_star_height_ends_the_report) {
  ProgramGlobals g;
  // These captions have a wrong separator, a missing side, a zero width, a letter in place of a
  // digit, or a number too long. Each follows the valid "576*720" and must throw Failure 13.
  for (const char* caption : {"400x880", "*880", "400*", "0*880", "400*88O", "99999999999*2"}) {
    Class_JPG_Bench bench(readings({0}));
    try {
      JPEG_bench_to_mess(bench, {"576*720", caption}, g, "t");
      ADD_FAILURE() << caption;
    } catch (const Failure& f) {
      EXPECT_EQ(f.number(), 13) << caption;
    }
  }
  Class_JPG_Bench bench(readings({0}));
  try {
    // A width of 40000 is refused with Failure 7 before any picture is made.
    bench.JPG_Bench(40000, 10);
    ADD_FAILURE();
  } catch (const Failure& f) {
    EXPECT_EQ(f.number(), 7);
  }
}

}  // namespace
}  // namespace runora
