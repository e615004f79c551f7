/*
 * Reads a heat's crossings straight from a recording file. BandReader fetches each frame record,
 * checks and parses it, then decodes (JPEG) or copies (raw) the picture into one reused picture
 * and hands back a view of the reader's band of columns. read_or_decline first refuses recordings
 * it cannot read and learns the empty track from up to nine frames spread over the file. It then
 * feeds every frame, or both fields of it, to a CrossingReader in order, with undecodable frames
 * and out-of-order stamps turned into gaps. read_recording turns any Failure into a declined
 * reading unless the caller stopped it.
 */
#include "autoread/recording_reading.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include "capture/dib_section.h"
#include "infra/failure.h"
#include "recording/recording_file.h"
#include "recording/xw3_layout.h"
#include "strip/jpeg_band_decoder.h"
#include "recording/video_file_handler.h"
#include "timing/frame_elapsed.h"
#include "timing/row_time.h"

namespace runora {

namespace {

// Frames spread over the heat from which the empty track is learnt.
constexpr auto kTrackSamples = static_cast<std::int32_t>(CrossingReader::kTrackSamples);

// Reads frame records and decodes the reader's band of each.
class BandReader {
 public:
  // Keeps a reference to `source`, which must outlive the reader; the record buffer is one sample
  // record long, and the file is opened read-only at once.
  BandReader(const StripSource& source, std::int32_t band_from, std::int32_t band_to)
      : source_(source), band_from_(band_from), band_to_(band_to), record_(static_cast<std::size_t>(source.sample_size)) {
    file_.open(source.path, RecordingFile::Mode::ReadOnly);
  }

  // Used in place of source_.frames as the frame count: frames 1 to this are read.
  std::int32_t frames_inside() const {
    return xw3::frames_inside_file(source_.frames, source_.sample_size, file_.length());
  }

  // The frame's band and capture time stamp; nothing for a record that is missing or cannot be decoded.
  std::optional<BandView> read(std::int32_t frame, std::int32_t& capture_mill) {
    // Only the fixed part is checked as a sample record before the whole record is parsed; either
    // check failing makes just this frame unreadable.
    file_.read_at(xw3::record_offset(frame, source_.sample_size), record_);
    if (!xw3::is_sample_record(std::span<const std::uint8_t>(record_.data(), xw3::kFixedPartSize))) return std::nullopt;
    xw3::SampleFields fields;
    if (xw3::parse_sample_record(record_, fields) != xw3::RecordCheck::Ok) return std::nullopt;
    capture_mill = fields.capture_mill;
    const std::uint8_t* data = record_.data() + xw3::kDataOffset;
    std::int32_t left = 0;
    // JPEG records are decoded over the band's columns and every row; the decoded picture may
    // start left of the band, and `placed.left` is the picture column of its first column.
    if (source_.jpeg) {
      JpegBand placed;
      std::string problem;
      if (fields.jpeg_size <= 0 ||
          !decoder_.decode(data, static_cast<std::size_t>(fields.jpeg_size), source_.width, source_.height, band_from_,
                           band_to_, 0, source_.height, picture_, placed, problem))
        return std::nullopt;
      left = placed.left;
    } else {
      // Raw records hold the whole picture: it is recreated only when its size differs, and a data
      // area smaller than the picture refuses the frame.
      if (picture_.Width() != source_.width || picture_.Height() != source_.height) {
        if (!picture_.Create(source_.width, source_.height)) return std::nullopt;
      }
      if (fields.data_area_size < picture_.SizeImage()) return std::nullopt;
      std::memcpy(picture_.DIBSectionBitsPtr(), data, static_cast<std::size_t>(picture_.SizeImage()));
    }
    // The decoded columns must take in all of [band_from_, band_to_), or the view would reach
    // outside the picture.
    if (left > band_from_ || left + picture_.Width() < band_to_) return std::nullopt;
    BandView view;
    view.left = band_from_;
    view.width = band_to_ - band_from_;
    view.height = source_.height;
    // Rows from the top step backwards through the picture's memory, hence the negative stride; `3
    // * (band_from_ - left)` skips the columns before the band. The view points into picture_,
    // which the next read overwrites.
    view.top = picture_.row_from_top(0) + 3 * (band_from_ - left);
    view.stride = -static_cast<std::ptrdiff_t>(picture_.BytesPerScanLine());
    return view;
  }

 private:
  const StripSource& source_;
  std::int32_t band_from_;
  std::int32_t band_to_;
  RecordingFile file_;
  std::vector<std::uint8_t> record_;
  JpegBandDecoder decoder_;
  cDIBSection picture_;
};

AutoReading read_or_decline(const StripSource& source, const RowTime& row_time, const StripProgress& progress,
                            bool& stopped) {
  if (source.rotated) return declined_reading("not read: pictures turned a quarter are not read automatically");
  if (source.frames < 2) return declined_reading("not read: the recording holds too few frames");
  if (source.sample_size < xw3::kSampleOverhead)
    return declined_reading("not read: the recording's records cannot hold a picture");
  if (marks_nothing(source.line)) return declined_reading("not read: the recording has no goal line");
  // May throw Failure 5 for a picture size or goal line it cannot use; read_recording turns that
  // into a declined reading.
  CrossingReader reader(source.width, source.height, source.line, row_time);
  BandReader bands(source, reader.band_from(), reader.band_to());
  const std::int32_t frames = bands.frames_inside();
  if (frames < 2) return declined_reading("not read: the recording holds too few whole frames");

  // The empty track, from frames spread over the heat; each band is copied (the decoder reuses its
  // picture) and kept with its time stamp, so that those frames are not decoded a second time.
  struct SampleBand {
    std::int32_t frame;
    std::int32_t stamp;
    std::vector<std::uint8_t> pixels;
    BandView view;
  };
  std::vector<SampleBand> samples;
  {
    const std::int32_t count = std::min(kTrackSamples, frames);
    for (std::int32_t i = 0; i < count; ++i) {
      // Samples run evenly from frame 1 to the last frame. With 100 frames and 9 samples: 1, 13,
      // 25, 38, 50, and so on up to 100.
      const std::int32_t frame = 1 + static_cast<std::int32_t>(static_cast<std::int64_t>(frames - 1) * i / std::max(1, count - 1));
      std::int32_t stamp = 0;
      const std::optional<BandView> band = bands.read(frame, stamp);
      // An undecodable sample is skipped, so the track may be learnt from fewer than nine frames.
      if (!band) continue;
      const auto row_bytes = static_cast<std::size_t>(band->width) * 3;
      SampleBand sample{frame, stamp, std::vector<std::uint8_t>(row_bytes * static_cast<std::size_t>(band->height)), {}};
      for (std::int32_t y = 0; y < band->height; ++y)
        std::memcpy(sample.pixels.data() + static_cast<std::size_t>(y) * row_bytes, band->row(y), row_bytes);
      // The copy is stored rows from the top with a positive stride of one band row.
      sample.view = BandView{band->left, band->width, band->height, sample.pixels.data(), static_cast<std::ptrdiff_t>(row_bytes)};
      samples.push_back(std::move(sample));
    }
    if (samples.empty()) return declined_reading("not read: no frame of the recording could be decoded");
    std::vector<BandView> views;
    for (const SampleBand& s : samples) views.push_back(s.view);
    reader.learn_track(views);
  }
  // Sample frames are served from their copies with their stored stamps, so they are not decoded
  // again.
  const auto read_band = [&](std::int32_t frame, std::int32_t& stamp) -> std::optional<BandView> {
    for (const SampleBand& s : samples) {
      if (s.frame != frame) continue;
      stamp = s.stamp;
      return s.view;
    }
    return bands.read(frame, stamp);
  };

  // Starts below any stamp, so the first picture is accepted; the `!(a > b)` form also refuses a
  // NaN time.
  double last_time = -1e18;
  std::int32_t unreadable = 0;
  const auto add = [&](const ReadPicture& picture, const BandView& band) {
    // A time stamp out of order cannot be placed between its neighbours: the picture is left out.
    if (!(picture.time_ms > last_time)) {
      reader.add_gap();
      return;
    }
    reader.add_picture(picture, band);
    last_time = picture.time_ms;
  };
  for (std::int32_t frame = 1; frame <= frames; ++frame) {
    std::int32_t stamp = 0;
    const std::optional<BandView> band = read_band(frame, stamp);
    if (!band) {
      ++unreadable;
      reader.add_gap();
    } else if (!source.by_fields) {
      add({frame, 0, static_cast<double>(frame_elapsed_mill(stamp, source.start_pc_mill, false, source.goal_compensation))},
          *band);
    } else {
      // As the review shows them: field 1 from the rows of the picture's time, field 2 from the rows
      // exposed a field later.
      add({2 * frame - 1, 1, static_cast<double>(frame_elapsed_mill(stamp, source.start_pc_mill, false, source.goal_compensation))},
          *band);
      // Both fields share one band; the field number tells the reader which rows to use, and frame
      // f takes positions 2f-1 and 2f.
      add({2 * frame, 2, static_cast<double>(frame_elapsed_mill(stamp, source.start_pc_mill, true, source.goal_compensation))},
          *band);
    }
    // Asked once per frame with 1 to frames; `stopped` marks the throw as the caller's, so
    // read_recording passes it on instead of declining.
    if (progress && !progress(frame, frames)) {
      stopped = true;
      throw Failure(failure_number::unexpected, "The automatic reading was stopped");
    }
  }
  AutoReading reading = reader.finish();
  if (unreadable == frames) return declined_reading("not read: no frame of the recording could be decoded");
  return reading;
}

}  // namespace

RowTime recording_row_time(cls_VideoFile_handler& recording, bool& row_times) {
  row_times = false;
  // Without an open file, for a picture stored turned, or without a positive readout, every row
  // takes the picture's time and `row_times` stays false.
  if (!recording.File_open() || recording.RGB_Rotated()) return picture_row_time;
  CameraRows camera;
  camera.readout_ms = readout_from_text(recording.Runo_Goal_readout()).value_or(0.0);
  if (camera.readout_ms <= 0.0) return picture_row_time;
  // The camera's top row and row count come from the header when it names them; otherwise
  // CameraRows keeps the values it starts with.
  if (const auto rows = recording.Runo_Goal_readout_rows()) {
    camera.top = rows->first;
    camera.camera_rows = rows->second;
  }
  row_times = true;
  const std::int32_t picture_rows = recording.Height();
  // Captures the camera and row count by value, so the function outlives the handler; field != 0
  // marks a field picture and field == 2 the later field.
  return [camera, picture_rows](const ReadPicture& picture, std::int32_t row) {
    return seen_at_ms(picture.time_ms, row, picture_rows, picture.field != 0, picture.field == 2, camera);
  };
}

AutoReading read_recording(const StripSource& source, const RowTime& row_time, const StripProgress& progress) {
  bool stopped = false;
  try {
    return read_or_decline(source, row_time, progress, stopped);
  } catch (const Failure& f) {
    // Stopping is the caller's wish, not a property of the recording: it is passed on.
    if (stopped) throw;
    // Any other Failure thrown while reading becomes a reading that declines every box with the
    // failure's text.
    return declined_reading("not read: " + std::string(f.what()));
  }
}

}  // namespace runora
