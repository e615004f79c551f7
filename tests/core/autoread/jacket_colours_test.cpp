// Jacket colours against the sand they are seen on, and the coats that must not pass for a jacket.
#include "autoread/jacket_colours.h"

#include <gtest/gtest.h>

#include "sim/box_jacket.h"

namespace runora {
namespace {

constexpr Bgr kSand{108, 158, 193};

// A colour as a camera sees it under a light `gain` of the sand's.
Bgr under(Bgr c, double gain) {
  const auto level = [&](std::uint8_t v) { return static_cast<std::uint8_t>(std::min(255.0, v * gain)); };
  return {level(c.blue), level(c.green), level(c.red)};
}

TEST(JacketColours, each_box_colour_reads_as_its_jacket_in_sun_and_shade) {
  const struct {
    int box;
    JacketPixel expected;
  } cases[] = {{1, JacketPixel::red}, {2, JacketPixel::blue}, {3, JacketPixel::white},
               {4, JacketPixel::black}, {5, JacketPixel::orange}, {6, JacketPixel::white}};
  for (const double gain : {0.75, 0.9, 1.0}) {
    for (const auto& c : cases) {
      EXPECT_EQ(classify_jacket_pixel(under(box_jacket(c.box).colour, gain), under(kSand, gain)), c.expected)
          << "box " << c.box << " under light " << gain;
    }
  }
}

TEST(JacketColours, greyhound_coats_are_no_jacket) {
  // Fawn, red fawn, brindle, blue, white and fawn, dark brindle.
  const Bgr coats[] = {{96, 150, 196}, {60, 100, 170}, {50, 75, 105}, {120, 112, 104}, {200, 215, 225}, {40, 52, 70}};
  for (const Bgr coat : coats) {
    EXPECT_EQ(classify_jacket_pixel(coat, kSand), JacketPixel::none)
        << int{coat.blue} << "," << int{coat.green} << "," << int{coat.red};
  }
}

TEST(JacketColours, a_clear_majority_decides_and_mixed_or_too_few_decline) {
  const auto votes = [](int red, int white, int black, int orange) {
    JacketVotes v;
    v.count[static_cast<std::size_t>(JacketPixel::red)] = red;
    v.count[static_cast<std::size_t>(JacketPixel::white)] = white;
    v.count[static_cast<std::size_t>(JacketPixel::black)] = black;
    v.count[static_cast<std::size_t>(JacketPixel::orange)] = orange;
    return v;
  };
  EXPECT_EQ(decide_jacket(votes(200, 10, 0, 20), 50).box, 1);
  EXPECT_EQ(decide_jacket(votes(0, 300, 10, 0), 50).box, 3);
  EXPECT_EQ(decide_jacket(votes(0, 10, 300, 0), 50).box, 4);
  EXPECT_EQ(decide_jacket(votes(0, 150, 140, 0), 50).box, 6) << "white with black bands";
  EXPECT_EQ(decide_jacket(votes(0, 0, 0, 120), 50).box, 5);
  const JacketDecision mixed = decide_jacket(votes(100, 0, 0, 90), 50);
  EXPECT_EQ(mixed.box, 0);
  EXPECT_STREQ(mixed.why, "jacket colours mixed");
  // In a field the banded jacket's white may have lost its colour: black told from banded by the
  // columns of the body that show bright bands beside black ones.
  struct FieldCase {
    int black_columns, banded_columns, box;
  };
  for (const FieldCase c : {FieldCase{40, 30, 6}, FieldCase{40, 12, 0}, FieldCase{40, 2, 4}, FieldCase{0, 0, 4}}) {
    JacketVotes field = votes(0, 0, 300, 0);
    field.black_columns = c.black_columns;
    field.banded_columns = c.banded_columns;
    const JacketDecision d = decide_jacket(field, 50);
    EXPECT_EQ(d.box, c.box) << c.banded_columns << " of " << c.black_columns << " black columns banded";
    if (c.box == 0) {
      EXPECT_STREQ(d.why, "black or banded jacket");
    }
  }
  const JacketDecision few = decide_jacket(votes(30, 0, 0, 0), 50);
  EXPECT_EQ(few.box, 0);
  EXPECT_STREQ(few.why, "jacket not seen");
}

}  // namespace
}  // namespace runora
