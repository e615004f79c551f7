/*
 * Checks when a picture row was exposed by a camera that reads its rows out top to bottom over
 * readout_ms. row_time_ms adds readout × row ÷ rows to the picture's time. field_row_time_ms does
 * the same within one field of an interlaced picture, counting from that field's own time.
 * seen_at_ms first maps a marked height in a stored, possibly cropped picture to the camera's own
 * row, and row_at_height and the readout text helpers supply its inputs. Rows or readouts that no
 * camera can have throw Failure.
 */
#include "timing/row_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "infra/failure.h"

namespace runora {
namespace {

TEST(RowTime, table_of_rows) {
  struct Case {
    const char* what;
    bool field;
    bool second_field;
    double picture_ms;
    std::int32_t row;
    std::int32_t rows;
    double readout_ms;
    double expected_ms;
  };
  const Case cases[] = {
      {"top row: the picture's own time", false, false, 1000, 0, 1080, 16, 1000},
      {"middle row: half the readout", false, false, 1000, 540, 1080, 16, 1008},
      {"bottom row: one row short of the whole readout", false, false, 1000, 1079, 1080, 16, 1000 + 16.0 * 1079 / 1080},
      {"readout 0: every row at the picture's time", false, false, 1000, 1079, 1080, 0, 1000},
      {"fractional picture time kept", false, false, 29'861.5, 270, 1080, 24, 29'867.5},
      {"first field, top row", true, false, 1000, 0, 576, 16, 1000},
      {"first field: lines 2k and 2k+1 are field row k", true, false, 1000, 289, 576, 16, 1000 + 16.0 * 144 / 288},
      {"second field counts from its own time", true, true, 1020, 288, 576, 16, 1020 + 16.0 * 144 / 288},
      {"second field, bottom line", true, true, 1020, 575, 576, 16, 1020 + 16.0 * 287 / 288},
      {"odd height: the first field has the extra line", true, false, 1000, 574, 575, 15, 1000 + 15.0 * 287 / 288},
      {"odd height: the doubled line below the second field's last", true, true, 1020, 574, 575, 15,
       1020 + 15.0 * 286 / 287},
      {"field with readout 0", true, true, 1020, 400, 576, 0, 1020},
  };
  for (const Case& c : cases) {
    const double got = c.field ? field_row_time_ms(c.picture_ms, c.row, c.rows, c.second_field, c.readout_ms)
                               : row_time_ms(c.picture_ms, c.row, c.rows, c.readout_ms);
    EXPECT_NEAR(got, c.expected_ms, 1e-9) << c.what;
  }
}

TEST(RowTime, refuses_rows_and_readouts_no_camera_has) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Each of these throws Failure: no rows, a row outside 0 to rows − 1, a negative, NaN or too
  // large readout, and a second field of a one-row picture.
  EXPECT_THROW(row_time_ms(0, 0, 0, 16), Failure) << "a picture without rows";
  EXPECT_THROW(row_time_ms(0, -1, 1080, 16), Failure);
  EXPECT_THROW(row_time_ms(0, 1080, 1080, 16), Failure) << "one past the bottom row";
  EXPECT_THROW(row_time_ms(0, 0, 1080, -0.5), Failure);
  EXPECT_THROW(row_time_ms(0, 0, 1080, kMaxReadout_ms + 0.1), Failure);
  EXPECT_THROW(row_time_ms(0, 0, 1080, nan), Failure);
  EXPECT_THROW(field_row_time_ms(0, 0, 1, true, 16), Failure) << "a one-row picture has no second field";
  EXPECT_THROW(field_row_time_ms(0, 576, 576, false, 16), Failure);
}

TEST(RowTime, a_stored_crop_is_timed_by_the_cameras_own_rows) {
  // 880 rows from the middle of a 1080-row camera: stored row 0 is camera row 100.
  const CameraRows cropped{16.0, 100, 1080};
  // Stored row 0 is camera row 100, giving 16 × 100 ÷ 1080. Height 440.7 is stored row 440, which
  // is camera row 540, half the readout.
  EXPECT_DOUBLE_EQ(seen_at_ms(1000, 0.0, 880, false, false, cropped), 1000 + 16.0 * 100 / 1080);
  EXPECT_DOUBLE_EQ(seen_at_ms(1000, 440.7, 880, false, false, cropped), 1000 + 16.0 * 540 / 1080);
  // The whole picture when nothing (or nothing possible) says where the rows lie.
  EXPECT_DOUBLE_EQ(seen_at_ms(1000, 440.0, 880, false, false, CameraRows{16.0}), 1008.0);
  // A crop that starts at 300 with 880 rows would end past row 1080, and a negative start names no
  // row, so both fall back to the whole 880-row picture.
  EXPECT_DOUBLE_EQ(seen_at_ms(1000, 440.0, 880, false, false, CameraRows{16.0, 300, 1080}), 1008.0);
  EXPECT_DOUBLE_EQ(seen_at_ms(1000, 440.0, 880, false, false, CameraRows{16.0, -1, 1080}), 1008.0);
  // A field shown whole: picture row 300 is field row 150 of 288.
  EXPECT_DOUBLE_EQ(seen_at_ms(1020, 300.0, 576, true, true, CameraRows{16.0}), 1020 + 16.0 * 150 / 288);
  EXPECT_DOUBLE_EQ(seen_at_ms(1000, 300.0, 576, true, false, CameraRows{0.0}), 1000.0);
}

TEST(RowTime, row_of_a_marked_height) {
  // The height is cut down to a row and kept within 0 to rows − 1; NaN gives row 0.
  EXPECT_EQ(row_at_height(0.0, 1080), 0);
  EXPECT_EQ(row_at_height(431.99, 1080), 431);
  EXPECT_EQ(row_at_height(1080.0, 1080), 1079) << "the bottom edge belongs to the last row";
  EXPECT_EQ(row_at_height(-3.0, 1080), 0);
  EXPECT_EQ(row_at_height(std::numeric_limits<double>::quiet_NaN(), 1080), 0);
}

TEST(RowTime, stored_readout_texts) {
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  // Empty text means 0. Accepted: digits with at most one decimal, a trailing point and leading
  // zeros; 80 is accepted while 80.1 is not. Refused: two decimals, a leading point, spaces,
  // exponents and a decimal comma.
  const Case cases[] = {{"", 0.0},      {"0", 0.0},         {"16", 16.0},       {"15.5", 15.5},
                        {"16.", 16.0},  {"080", 80.0},      {"80.1", std::nullopt}, {"1000", std::nullopt},
                        {"-1", std::nullopt}, {"15.55", std::nullopt}, {".5", std::nullopt}, {"16 ", std::nullopt},
                        {"1e1", std::nullopt}, {"15,5", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(readout_from_text(c.text), c.value) << '"' << c.text << '"';
  // readout_text writes one decimal, or none for whole numbers, and its text reads back to the
  // same value.
  EXPECT_EQ(readout_text(0), "0");
  EXPECT_EQ(readout_text(16), "16");
  EXPECT_EQ(readout_text(15.54), "15.5");
  EXPECT_EQ(readout_from_text(readout_text(23.7)), 23.7);
}

}  // namespace
}  // namespace runora
