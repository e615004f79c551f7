/*
 * Converts a picture's time and a pixel row into the moment a camera that reads its rows one after
 * the other saw that row. This works for whole frames and for one field of an interlaced frame.
 * Each time function checks the readout and the row first and throws Failure on bad input. The
 * file also parses and formats the readout setting.
 */
#include "timing/row_time.h"

#include <cmath>
#include <algorithm>

#include "infra/failure.h"

namespace runora {
namespace {

void check_readout(double readout_ms) {
  // Written negated so that a NaN readout is refused as well.
  if (!(readout_ms >= 0.0 && readout_ms <= kMaxReadout_ms)) {
    throw Failure(failure_number::invalid_argument, "A readout time of " + std::to_string(readout_ms) +
                                                        " ms is not possible (0 to 80 ms)");
  }
}

void check_row(std::int32_t row, std::int32_t rows) {
  if (rows < 1) throw Failure(failure_number::invalid_argument, "A picture must have at least one row");
  if (row < 0 || row >= rows) {
    throw Failure(failure_number::out_of_range,
                  "Row " + std::to_string(row) + " is outside a picture of " + std::to_string(rows) + " rows");
  }
}

}  // namespace

double row_time_ms(double picture_ms, std::int32_t row, std::int32_t rows, double readout_ms) {
  check_readout(readout_ms);
  check_row(row, rows);
  // Row 540 of 1080 with an 80 ms readout is seen 40 ms after the picture's time.
  return picture_ms + static_cast<double>(row) / static_cast<double>(rows) * readout_ms;
}

double field_row_time_ms(double field_ms, std::int32_t frame_row, std::int32_t frame_rows, bool second_field,
                         double readout_ms) {
  check_readout(readout_ms);
  check_row(frame_row, frame_rows);
  // A field holds every other frame row: with 5 frame rows the first field has 3 and the second 2.
  const std::int32_t field_rows = second_field ? frame_rows / 2 : (frame_rows + 1) / 2;
  // The doubled line under the last line of a field belongs to that last line.
  const std::int32_t field_row = std::min(frame_row / 2, field_rows - 1);
  return row_time_ms(field_ms, field_row, field_rows, readout_ms);
}

double seen_at_ms(double picture_ms, double y, std::int32_t picture_rows, bool field, bool second_field,
                  const CameraRows& camera) {
  check_readout(camera.readout_ms);
  const std::int32_t row = row_at_height(y, picture_rows);
  // When the picture lies within camera_rows starting at top, the row is timed against all the
  // camera's rows. Otherwise the picture's own rows are used. The 64-bit sum keeps a huge top from
  // overflowing.
  const bool placed = camera.camera_rows > 0 && camera.top >= 0 &&
                      static_cast<std::int64_t>(camera.top) + picture_rows <= camera.camera_rows;
  const std::int32_t top = placed ? camera.top : 0;
  const std::int32_t rows = placed ? camera.camera_rows : picture_rows;
  if (field) return field_row_time_ms(picture_ms, top + row, rows, second_field, camera.readout_ms);
  return row_time_ms(picture_ms, top + row, rows, camera.readout_ms);
}

std::int32_t row_at_height(double y, std::int32_t rows) {
  if (rows < 1) throw Failure(failure_number::invalid_argument, "A picture must have at least one row");
  if (!(y >= 0.0)) return 0;  // above the picture, or not a number
  if (y >= static_cast<double>(rows)) return rows - 1;
  return static_cast<std::int32_t>(std::floor(y));
}

std::optional<double> readout_from_text(std::string_view text) {
  if (text.empty()) return 0.0;
  std::int64_t whole = 0;
  std::size_t i = 0;
  std::size_t digits = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
    if (digits >= 3) return std::nullopt;  // far beyond any readout; also keeps the sum small
    whole = whole * 10 + (text[i] - '0');
  }
  int tenths = 0;
  if (i < text.size() && text[i] == '.') {
    ++i;
    if (i < text.size()) {
      if (text[i] < '0' || text[i] > '9') return std::nullopt;
      tenths = text[i] - '0';
      ++i;
    }
  }
  // Accepts "12", "12.5" and "12.", but refuses ".5" (no whole digit) and "12.55" (text left
  // over).
  if (digits == 0 || i != text.size()) return std::nullopt;
  const double value = static_cast<double>(whole) + tenths / 10.0;
  if (value > kMaxReadout_ms) return std::nullopt;
  return value;
}

std::string readout_text(double readout_ms) {
  // Negative readouts show as 0; 12.5 becomes 125 tenths and "12.5", while 40.0 becomes "40".
  const long tenths = std::lround(std::fmax(0.0, readout_ms) * 10.0);
  if (tenths % 10 == 0) return std::to_string(tenths / 10);
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

}  // namespace runora
