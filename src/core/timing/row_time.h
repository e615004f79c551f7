#pragma once
// When each row of a picture was seen. Most cameras a track can buy expose a picture row by row
// (a rolling shutter): the top row at the picture's time stamp, every row below it a little later,
// the bottom row almost a whole readout time later. A picture's time stamp is therefore the top
// row's moment; a nose marked lower in the picture was seen later than that. A camera that
// exposes every row at once (a global shutter, line-scan) has a readout time of 0.
//
// An interlaced camera delivers two fields a frame, each read from its top to its bottom: the
// readout time is then that of one field, and the rows of a field are counted within the field.
#include <cstdint>
#include <string>
#include <string_view>
#include <optional>

namespace runora {

// The longest readout time accepted, milliseconds: slower than any camera that delivers 12.5
// pictures a second could read its rows.
inline constexpr double kMaxReadout_ms = 80.0;

// The moment row `row` (0 = top) of a picture of `rows` rows was seen, when its top row was seen
// at picture_ms and the camera takes readout_ms from the top row to the bottom one:
// picture_ms + row / rows × readout_ms. Throws Failure 5 for rows below 1, a row outside the
// picture, or a readout that is negative, above kMaxReadout_ms or not a number.
double row_time_ms(double picture_ms, std::int32_t row, std::int32_t rows, double readout_ms);

// The same for one field of an interlaced frame shown as a whole picture of frame_rows rows (as the
// review shows a field: its lines doubled). field_ms is the field's own time (the second field's
// already a field later); frame_row is the row in the whole picture, and the field row it belongs
// to is frame_row / 2 of the field's (frame_rows + 1) / 2 rows (first field) or frame_rows / 2
// rows (second field). Throws as row_time_ms does; also for a second field of a one-row picture.
double field_row_time_ms(double field_ms, std::int32_t frame_row, std::int32_t frame_rows, bool second_field,
                         double readout_ms);

// The camera behind a stored picture: its readout, and where the stored rows lie in its picture (a
// recording stores a crop of the middle of what the camera saw, and the camera reads its rows from
// its own top row).
struct CameraRows {
  double readout_ms = 0.0;
  std::int32_t top = 0;          // the camera row of the stored picture's row 0
  std::int32_t camera_rows = 0;  // the camera picture's height; 0 when the stored picture is all of it
};

// The moment a point at height y (pixels from the top, as marked) of a stored picture of
// picture_rows rows was seen, the picture's own time being picture_ms: a frame, or one field shown
// whole (`field`, the second one when `second_field`). A placement that does not hold the stored
// picture (camera_rows below top + picture_rows, a negative top) counts as the whole picture.
// Throws as row_time_ms does for a readout no camera has or a picture without rows.
double seen_at_ms(double picture_ms, double y, std::int32_t picture_rows, bool field, bool second_field,
                  const CameraRows& camera);

// The row of a picture that a point at height y (pixels from the top, as marked) lies in, kept
// inside the picture: a mark on the very bottom edge belongs to the last row.
std::int32_t row_at_height(double y, std::int32_t rows);

// A readout time as the settings and the recording header store it: milliseconds with at most one
// decimal ("16", "15.5"); nothing for a text that is no such number or lies outside 0 to
// kMaxReadout_ms. An empty text is 0 (no readout: every row at the picture's time).
std::optional<double> readout_from_text(std::string_view text);
// The stored text of a readout: "0", "16", "15.5" (rounded to a tenth of a millisecond).
std::string readout_text(double readout_ms);

}  // namespace runora
