/*
 * Measures a recording's camera readout time from its own frames. It refuses recordings whose rows
 * are not camera rows, settles how many rows the camera reads in one readout and notes where that
 * number came from, then builds the still scene from frames spread over the recording. Every frame
 * is then read again and handed to EdgeLeanEstimator, and only after the last one is the estimate
 * asked for. A frame that cannot be read is counted and left out of both passes.
 */
#include "readout/recording_readout.h"

#include <algorithm>

#include "infra/failure.h"
#include "infra/whole_number.h"
#include "recording/video_file_handler.h"
#include "timing/frame_elapsed.h"
#include "timing/slider_positions.h"

namespace runora {
namespace {

// The still scene is the median of this many frames spread over the recording, fewer for very
// large pictures so that they hold no more than about 256 MB.
constexpr std::size_t kStillSamples = 15;
// Luma holds one byte a pixel, so a picture takes width × height bytes of this 256 MiB.
constexpr std::size_t kStillBytes = std::size_t{256} << 20;

// "1920*1080, 50 fps" -> 1080; 0 when the text says no size.
std::int32_t height_in_capture_format(const std::string& text) {
  const std::size_t star = text.find('*');
  if (star == std::string::npos) return 0;
  // text_may_follow lets ", 50 fps" follow the height; no '*' or a failed parse gives 0, which is
  // below any picture height and so falls through to the next source.
  const auto height =
      parse_whole_number<std::int32_t>(std::string_view(text).substr(star + 1), {.text_may_follow = true});
  return height.if_ok().value_or(0);
}

// The stored picture's rows (every row, or one field's: rows 0, 2, 4, ... from the top) as brightness.
LumaPicture luma_of(const cDIBSection& picture, bool first_field_only, double time_ms) {
  LumaPicture p;
  p.time_ms = time_ms;
  p.width = picture.Width();
  const std::int32_t step = first_field_only ? 2 : 1;
  // Odd heights round up: 1081 rows read by fields give 541 rows (0, 2, ..., 1080).
  p.rows = (picture.Height() + step - 1) / step;
  p.luma.resize(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.rows));
  for (std::int32_t r = 0; r < p.rows; ++r) {
    bgr_row_to_luma(picture.row_from_top(r * step), p.width,
                    p.luma.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(p.width));
  }
  return p;
}

}  // namespace

RecordingReadout estimate_recording_readout(cls_VideoFile_handler& recording, std::int32_t camera_height) {
  if (recording.RGB_Rotated()) {
    throw Failure(failure_number::invalid_argument,
                  "The recording is stored turned on its side: its rows are not the camera's rows");
  }
  const std::int32_t frames = recording.Num_Frames();
  // The estimator needs edges in at least three pictures, so fewer frames cannot give an estimate.
  if (frames < 3) throw Failure(failure_number::invalid_argument, "A readout is measured on at least three frames");
  RecordingReadout out;
  // Fields exactly when the review steps by fields; the first field of each frame is read, each
  // field being read from its top to its bottom within one readout.
  out.by_fields = slider_counts_fields(recording.Measured_fps(), recording.RGB_interlaced());
  const std::int32_t start_mill = recording.Runo_start_PC_mill();
  const std::int32_t picture_height = recording.Height();

  std::int32_t height = 0;
  if (camera_height > 0) {
    height = camera_height;
    out.camera_rows_from = "given";
  } else if (const auto placed = recording.Runo_Goal_readout_rows(); placed && placed->second >= picture_height) {
    height = placed->second;
    out.camera_rows_from = "header";
  } else if (const std::int32_t h = height_in_capture_format(recording.Header().Actual_sample()); h >= picture_height) {
    height = h;
    out.camera_rows_from = "capture format";
  } else {
    height = picture_height;
    out.camera_rows_from = "picture";
  }
  // Only a given camera_height can fail here; every other source is at least the picture's height.
  if (height < picture_height) {
    throw Failure(failure_number::invalid_argument, "A camera picture of " + std::to_string(height) +
                                                        " rows cannot hold the stored picture of " +
                                                        std::to_string(picture_height) + " rows");
  }
  // A field holds half the camera's rows, rounded up: 1080 gives 540, 1081 gives 541.
  out.camera_rows = out.by_fields ? (height + 1) / 2 : height;

  const auto read = [&](std::int32_t frame) -> std::optional<LumaPicture> {
    recording.Read_RGB_sample(frame, true);
    // A record error, a read failure or no held JPEG makes the frame unreadable.
    if (recording.Record_Error() || recording.Read_Failure_Seen() || recording.Held_JPEG().empty()) return std::nullopt;
    // The frame's timestamp taken against start_mill becomes time_ms, the time the estimator fits
    // the edge's travel against.
    const double time = frame_elapsed_mill(recording.Timestamp_long(), start_mill, false, 0);
    return luma_of(recording.Decoded_Picture(), out.by_fields, time);
  };

  const std::size_t picture_bytes =
      static_cast<std::size_t>(std::max<std::int32_t>(1, recording.Width())) * static_cast<std::size_t>(std::max(1, picture_height));
  // Example: 1920 × 1080 is 2,073,600 bytes, room for 129 samples, clamped to 15; 7680 × 4320 gets
  // 8; at least 3 in every case.
  const std::size_t samples = std::clamp<std::size_t>(kStillBytes / picture_bytes, 3, kStillSamples);
  std::vector<LumaPicture> still_samples;
  for (std::size_t i = 0; i < samples; ++i) {
    // Frames are numbered from 1: with 100 frames and 15 samples, i = 0 reads frame 1 and i = 14
    // frame 100; samples − 1 is at least 2, and 64-bit arithmetic keeps frames × i from
    // overflowing.
    const auto frame = static_cast<std::int32_t>(1 + (static_cast<std::int64_t>(frames) - 1) * static_cast<std::int64_t>(i) /
                                                         static_cast<std::int64_t>(samples - 1));
    if (auto p = read(frame)) still_samples.push_back(std::move(*p));
  }
  // still_scene would refuse an empty list; this reports it as a read problem instead.
  if (still_samples.empty()) throw Failure(failure_number::io_error, "No picture of the recording could be read");
  EdgeLeanEstimator estimator(EdgeLeanEstimator::still_scene(still_samples));
  // The sample pictures are freed before the full pass so the two do not hold memory together.
  still_samples.clear();
  for (std::int32_t frame = 1; frame <= frames; ++frame) {
    const auto picture = read(frame);
    if (!picture) {
      ++out.unreadable;
      continue;
    }
    // The first readable frame's row count is reported.
    if (out.picture_rows == 0) out.picture_rows = picture->rows;
    estimator.add(*picture);
    ++out.pictures_read;
  }
  // camera_rows scales each lean from the stored picture's rows to the rows the camera reads in
  // one readout.
  out.estimate = estimator.estimate(out.camera_rows);
  return out;
}

}  // namespace runora
