/*
 * Builds a finish strip from a recording by sampling each stored picture, or each of its two
 * fields, at the points of the goal line and writing the samples as one column of a new picture.
 * strip_source_of gathers from an open recording what build_finish_strip needs, and
 * build_finish_strip then reopens the file read-only and reads it record by record. JPEG records
 * are decoded only in a band of columns and rows around the line. A record without the sample
 * magic leaves no column and counts as missing. A record that cannot be decoded still gives a grey
 * column and counts as unreadable.
 */
#include "strip/finish_strip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

#include "capture/image_ops.h"
#include "infra/failure.h"
#include "recording/recording_file.h"
#include "recording/video_file_handler.h"
#include "recording/xw3_layout.h"
#include "strip/jpeg_band_decoder.h"
#include "strip/line_samples.h"
#include "timing/frame_elapsed.h"

namespace runora {

namespace {

// Columns either side of the line that are decoded too: the codec's colour upsampling reads one
// block beyond what it returns, so a band edge this far away changes no sampled pixel.
constexpr std::int32_t kBandMargin = 16;
// Grey filled into every sample of a column whose picture could not be decoded or split into its
// field.
constexpr Bgr kUnreadable{128, 128, 128};

// A point of the picture as shown, in the stored picture: shown pictures of a rotated recording
// are the stored ones turned a quarter clockwise, which puts stored (x, y) at shown (h - 1 - y, x).
SamplePoint stored_point(const SamplePoint& shown, const StripSource& source) {
  // Inverse of the quarter turn: shown (sx, sy) is stored (sy, h - 1 - sx); with h = 576, shown
  // (10, 20) is stored (20, 565).
  if (!source.rotated) return shown;
  return {shown.y, static_cast<double>(source.height - 1) - shown.x};
}

Failure strip_failure(const std::string& text) { return Failure(failure_number::invalid_argument, text); }

}  // namespace

StripSource strip_source_of(cls_VideoFile_handler& recording, bool by_fields, const GoalLine& line) {
  StripSource source;
  source.path = recording.File_name();
  source.width = recording.Width();
  source.height = recording.Height();
  source.rotated = recording.RGB_Rotated();
  source.jpeg = recording.Fourcc() == "IJL" || recording.Fourcc() == "JPEG";
  try {
    // If the header cannot be read, the sample size is left at 0 and build_finish_strip's
    // sample-size check decides.
    source.sample_size = recording.Header().RGB_Sample_Size();
  } catch (const std::exception&) {
    source.sample_size = 0;  // refused when the strip is built
  }
  source.frames = recording.Num_Frames();
  source.by_fields = by_fields;
  source.start_pc_mill = recording.Runo_start_PC_mill();
  source.goal_compensation = goal_compensation_mill(recording.Runo_Goal_compensation());
  source.line = line;
  return source;
}

FinishStrip build_finish_strip(const StripSource& source, const StripProgress& progress) {
  if (source.frames < 1) throw strip_failure("The recording holds no frame to build a finish strip from");
  if (source.width < 1 || source.height < 1 || source.width > cDIBSection::kMaxSide ||
      source.height > cDIBSection::kMaxSide)
    throw strip_failure("The recording's picture size " + std::to_string(source.width) + " x " +
                        std::to_string(source.height) + " is not possible");
  if (source.sample_size < xw3::kSampleOverhead)
    throw strip_failure("The recording's records of " + std::to_string(source.sample_size) + " bytes cannot hold a picture");
  // Built in 64 bits so doubling for fields cannot overflow; 1500 frames by fields give 3000
  // columns.
  const std::int64_t columns64 = static_cast<std::int64_t>(source.frames) * (source.by_fields ? 2 : 1);
  if (columns64 > FinishStrip::kMaxColumns)
    throw strip_failure("The recording is too long for one finish strip: " + std::to_string(columns64) +
                        " pictures, at most " + std::to_string(FinishStrip::kMaxColumns));

  RecordingFile file;
  file.open(source.path, RecordingFile::Mode::ReadOnly);
  // The loop reads this count rather than source.frames, as xw3::frames_inside_file works it out
  // from the file's actual length.
  const std::int32_t frames = xw3::frames_inside_file(source.frames, source.sample_size, file.length());
  if (frames < 1) throw strip_failure("The recording holds no whole frame to build a finish strip from");

  // The line's points in the stored picture, and the band of the picture around them.
  std::vector<SamplePoint> points = line_sample_points(source.line);
  // The bounds start inverted so that the first point sets all four.
  double x_low = 1e9, x_high = -1e9, y_low = 1e9, y_high = -1e9;
  for (SamplePoint& p : points) {
    p = stored_point(p, source);
    x_low = std::min(x_low, p.x);
    x_high = std::max(x_high, p.x);
    y_low = std::min(y_low, p.y);
    y_high = std::max(y_high, p.y);
  }
  const auto clamp_to = [](double v, std::int32_t limit) {
    return static_cast<std::int32_t>(std::clamp(v, 0.0, static_cast<double>(limit)));
  };
  // The band is half-open with 16 columns to spare each side; a line from x 400 to 402 decodes
  // columns 384 to 418 (band_to 419), clamped to the picture.
  const std::int32_t band_from = clamp_to(std::floor(x_low) - kBandMargin, source.width - 1);
  const std::int32_t band_to = clamp_to(std::ceil(x_high) + 1 + kBandMargin, source.width);
  // Rows one beyond the line's ends either way: a field's missing rows are made from their neighbours.
  const std::int32_t rows_from = clamp_to(std::floor(y_low) - 2, source.height - 1);
  // A line from y 100 to 300 gives rows 98 up to, but not including, 303.
  const std::int32_t rows_to = clamp_to(std::ceil(y_high) + 3, source.height);

  FinishStrip strip;
  const std::int32_t samples = static_cast<std::int32_t>(points.size());
  // One column per picture or field, one row per sample point along the line.
  if (!strip.picture.Create(static_cast<std::int32_t>(columns64), samples))
    throw Failure(failure_number::out_of_memory, "No memory for a finish strip of " + std::to_string(columns64) +
                                                     " x " + std::to_string(samples) + " pixels");
  strip.position.reserve(static_cast<std::size_t>(columns64));
  strip.time_ms.reserve(static_cast<std::size_t>(columns64));

  std::vector<std::uint8_t> record(static_cast<std::size_t>(source.sample_size));
  JpegBandDecoder decoder;
  cDIBSection band;
  cDIBSection field;
  JpegBand placed;
  std::string problem;
  std::int32_t column = 0;
  // Writes the BGR samples of one picture at the next free column and appends its position and
  // time, so position and time_ms stay aligned with the strip's columns.
  const auto add_column = [&](const cDIBSection* picture, std::int32_t position, std::int32_t time, double left) {
    for (std::int32_t k = 0; k < samples; ++k) {
      const SamplePoint& p = points[static_cast<std::size_t>(k)];
      const Bgr c = picture != nullptr ? sample_bilinear(*picture, p.x, p.y, left) : kUnreadable;
      std::uint8_t* px = strip.picture.row_from_top(k) + 3 * column;
      px[0] = c.blue;
      px[1] = c.green;
      px[2] = c.red;
    }
    strip.position.push_back(position);
    strip.time_ms.push_back(time);
    ++column;
  };

  for (std::int32_t frame = 1; frame <= frames; ++frame) {
    file.read_at(xw3::record_offset(frame, source.sample_size), record);
    xw3::SampleFields fields;
    // Only the fixed part is tested for the magic; the full record is parsed only when the magic
    // is there.
    const bool has_record = xw3::is_sample_record(std::span<const std::uint8_t>(record.data(), xw3::kFixedPartSize));
    const xw3::RecordCheck check = has_record ? xw3::parse_sample_record(record, fields) : xw3::RecordCheck::NoSampleMagic;
    if (check == xw3::RecordCheck::NoSampleMagic) {
      ++strip.missing;
    } else {
      bool decoded = false;
      double left = 0.0;
      // Any check result other than Ok still gives a column, but a grey one counted as unreadable.
      if (check == xw3::RecordCheck::Ok) {
        const std::uint8_t* data = record.data() + xw3::kDataOffset;
        if (source.jpeg) {
          decoded = fields.jpeg_size > 0 &&
                    decoder.decode(data, static_cast<std::size_t>(fields.jpeg_size), source.width, source.height,
                                   band_from, band_to, rows_from, rows_to, band, placed, problem);
          // The decoded band's left offset from the decoder; it is handed on to sample_bilinear
          // with the band.
          left = placed.left;
        } else if (band.Width() == source.width || band.Create(source.width, source.height)) {
          decoded = fields.data_area_size >= band.SizeImage();
          if (decoded) std::memcpy(band.DIBSectionBitsPtr(), data, static_cast<std::size_t>(band.SizeImage()));
        }
      }
      if (!decoded) ++strip.unreadable;
      const cDIBSection* picture = decoded ? &band : nullptr;
      if (!source.by_fields) {
        // A frame column's position is the frame number itself.
        add_column(picture, frame, frame_elapsed_mill(fields.capture_mill, source.start_pc_mill, false,
                                                      source.goal_compensation), left);
      } else {
        // As the review shows them: field 1 from the rows of the picture's time, field 2 from the
        // rows exposed a field later.
        for (int f = 1; f <= 2; ++f) {
          const cDIBSection* shown = nullptr;
          if (picture != nullptr) {
            // The field buffer follows the band's size and is recreated only when that size
            // changes.
            if (field.Width() != band.Width() || field.Height() != band.Height()) field.Create(band.Width(), band.Height());
            if (deinterlaceFrame2(band, field, static_cast<std::int16_t>(f == 1 ? 2 : 1))) shown = &field;
          }
          // Frame 3 gives field 1 at position 5 and field 2 at position 6; only field 2 is timed
          // as the later field.
          add_column(shown, 2 * frame - 2 + f,
                     frame_elapsed_mill(fields.capture_mill, source.start_pc_mill, f == 2, source.goal_compensation),
                     left);
        }
      }
    }
    // Progress is reported after every frame, missing ones included; a false reply abandons the
    // strip with a Failure.
    if (progress && !progress(frame, frames)) throw Failure(failure_number::unexpected, "The finish strip was stopped");
  }
  if (column == 0) throw strip_failure("No frame of the recording could be read for the finish strip");
  // Missing records, or a file holding fewer frames than its header gives, leave the strip
  // narrower than created; each row's first column * 3 bytes are copied into a picture of the
  // right width.
  if (column < strip.picture.Width()) {
    // Missing records leave no column: the strip is cut to the columns it has.
    cDIBSection cut;
    if (!cut.Create(column, samples)) throw Failure(failure_number::out_of_memory, "No memory for the finish strip");
    for (std::int32_t k = 0; k < samples; ++k)
      std::memcpy(cut.row_from_top(k), strip.picture.row_from_top(k), static_cast<std::size_t>(column) * 3);
    strip.picture = std::move(cut);
  }
  return strip;
}

}  // namespace runora
