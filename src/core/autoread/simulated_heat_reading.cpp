/*
 * Runs the CrossingReader over a simulated heat so that its reading can be set against the true
 * crossings. PictureMaker renders the scene at a given time and cuts a centred crop of the
 * simulator's picture. Given a JPEG quality, it also encodes and decodes the crop, so the band
 * carries the codec's loss. read_simulated_heat learns the track from nine pictures spread over
 * the capture window. It then feeds every frame, or both fields, from a little before the leader
 * to a little after the last dog, and returns the reading with each box's true and stored crossing
 * times.
 */
#include "autoread/simulated_heat_reading.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "capture/dib_section.h"
#include "capture/jpeg_codec.h"
#include "infra/failure.h"
#include "strip/jpeg_band_decoder.h"
#include "timing/row_time.h"

namespace runora {

namespace {

// The reader looks from a little before the leader reaches the line to a little after the last
// dog; the empty track is learnt from pictures spread over the whole capture window, which opens a
// second before the leader arrives.
constexpr double kReadBefore_ms = 400.0;
constexpr double kReadAfter_ms = 400.0;
constexpr double kCaptureLead_ms = 1000.0;
constexpr auto kTrackSamples = static_cast<int>(CrossingReader::kTrackSamples);

// Renders the scene at race time t, cuts the crop window out and, with a quality, passes it
// through the codec; the band the reader wants ends up in `band`.
class PictureMaker {
 public:
  // Keeps references to the simulator and options, which must outlive it. The crop is centred: 640
  // columns of a 1920-column picture start at column 640. The stream buffer is the raw crop's size
  // plus 65536 bytes for the encoder.
  PictureMaker(const TrackSimulator& track, const SimulatedReadingOptions& options, std::int32_t band_from,
               std::int32_t band_to)
      : track_(track), options_(options), band_from_(band_from), band_to_(band_to) {
    const SimFormat& f = track.format();
    crop_left_ = (f.width - options.crop_width) / 2;
    if (!crop_.Create(options.crop_width, f.height)) throw Failure(failure_number::out_of_memory, "No memory for a picture");
    stream_.resize(static_cast<std::size_t>(crop_.SizeImage()) + 65536);
  }

  // Each call overwrites frame_, crop_ and, with a codec, band_, so a returned view is valid only
  // until the next call.
  BandView make(double race_ms) {
    track_.render(race_ms, frame_);
    const std::int32_t h = frame_.height();
    for (std::int32_t y = 0; y < h; ++y)
      std::memcpy(crop_.row_from_top(y), frame_.row_from_top(y) + 3 * crop_left_, static_cast<std::size_t>(crop_.Width()) * 3);
    const cDIBSection* picture = &crop_;
    std::int32_t left = 0;
    // With a quality, the view comes from the decoded JPEG, whose first column stands at
    // `placed.left`; without one, it points straight into the crop, whose column 0 is left 0.
    if (options_.jpeg_quality > 0) {
      std::int32_t size = static_cast<std::int32_t>(stream_.size());
      Encode_JPG(crop_, stream_.data(), size, options_.jpeg_quality);
      std::string problem;
      JpegBand placed;
      if (!decoder_.decode(stream_.data(), static_cast<std::size_t>(size), crop_.Width(), h, band_from_, band_to_, 0, h,
                           band_, placed, problem))
        throw Failure(failure_number::unexpected, "A simulated picture could not be decoded: " + problem);
      picture = &band_;
      left = placed.left;
    }
    BandView view;
    view.left = band_from_;
    view.width = band_to_ - band_from_;
    view.height = h;
    // Rows from the top step backwards through memory, hence the negative stride.
    view.top = picture->row_from_top(0) + 3 * (band_from_ - left);
    view.stride = -static_cast<std::ptrdiff_t>(picture->BytesPerScanLine());
    return view;
  }

 private:
  const TrackSimulator& track_;
  const SimulatedReadingOptions& options_;
  std::int32_t band_from_;
  std::int32_t band_to_;
  std::int32_t crop_left_ = 0;
  SimFrame frame_;
  cDIBSection crop_;
  cDIBSection band_;
  std::vector<std::uint8_t> stream_;
  JpegBandDecoder decoder_;
};

}  // namespace

SimulatedReading read_simulated_heat(const SimulatedReadingOptions& options) {
  TrackSimulator track(TrackSettings{.seed = options.seed, .format = options.format, .realism = options.realism});
  const SimFormat& f = track.format();
  // The crop must have at least the reader's smallest width of 16 columns and fit the simulated
  // width.
  if (options.crop_width < 16 || options.crop_width > f.width)
    throw Failure(failure_number::invalid_argument, "A crop of " + std::to_string(options.crop_width) +
                                                        " columns does not fit the simulated picture");
  const auto crop_left = (f.width - options.crop_width) / 2;
  // The goal line is vertical: the simulator's line column moved into crop coordinates, running
  // the picture's full height, so the reader never sees a level line.
  const auto line_x = static_cast<std::int16_t>(static_cast<std::int32_t>(track.line_x()) - crop_left);
  const GoalLine line{{line_x, 0}, {line_x, static_cast<std::int16_t>(f.height)}};
  // A caller's row timing is used as given; otherwise one is built from the simulator's readout.
  RowTime row_time = options.row_time;
  if (!row_time) {
    // The crop keeps every row of the camera's picture: the camera's rows are the picture's.
    const CameraRows camera{track.readout_ms(), 0, 0};
    const std::int32_t rows = f.height;
    row_time = [camera, rows](const ReadPicture& picture, std::int32_t row) {
      return seen_at_ms(picture.time_ms, row, rows, picture.field != 0, picture.field == 2, camera);
    };
  }
  CrossingReader reader(options.crop_width, f.height, line, row_time);
  PictureMaker maker(track, options, reader.band_from(), reader.band_to());

  const double frame_ms = f.frame_ms();
  const double phase = options.phase_ms;
  // Index of the last frame whose scene time, phase + k * frame_ms, is not after t. With phase 5
  // and 40 ms frames, t = 1000 gives k = 24, a scene at 965 ms.
  const auto frame_at = [&](double t) { return std::floor((t - phase) / frame_ms); };
  const double leader = track.plan().leader_crossing_ms();
  const double last = track.plan().last_crossing_ms();
  // The capture window runs from a second before the leader to 300 ms after the last dog clears,
  // wider than the reading window used below.
  const double window_from = frame_at(leader - kCaptureLead_ms);
  const double window_to = frame_at(track.plan().last_clear_ms() + 300.0);

  // The empty track: the middle of pictures spread over the capture window.
  {
    std::vector<std::vector<std::uint8_t>> copies;
    std::vector<BandView> views;
    for (int i = 0; i < kTrackSamples; ++i) {
      // Samples run evenly from the window's first frame (i = 0) to its last (i = 8); each is
      // copied because the next make overwrites its view.
      const double k = std::floor(window_from + (window_to - window_from) * i / (kTrackSamples - 1));
      const BandView v = maker.make(phase + k * frame_ms);
      std::vector<std::uint8_t> copy(static_cast<std::size_t>(v.width) * 3 * static_cast<std::size_t>(v.height));
      for (std::int32_t y = 0; y < v.height; ++y)
        std::memcpy(copy.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(v.width) * 3, v.row(y),
                    static_cast<std::size_t>(v.width) * 3);
      copies.push_back(std::move(copy));
    }
    // Each view is laid over its copy with the reader's band and a positive stride of one band
    // row.
    for (const auto& c : copies)
      views.push_back(BandView{reader.band_from(), reader.band_to() - reader.band_from(), f.height, c.data(),
                               static_cast<std::ptrdiff_t>(reader.band_to() - reader.band_from()) * 3});
    reader.learn_track(views);
  }

  std::int32_t position = 0;
  // The loop runs inclusively and takes one frame more than the frame at last + 400 ms.
  for (double k = frame_at(leader - kReadBefore_ms); k <= frame_at(last + kReadAfter_ms) + 1; ++k) {
    const double scene = phase + k * frame_ms;
    const BandView band = maker.make(scene);
    // lose_picture turns a picture into a gap, as an undecodable one would be; after_picture sees
    // the picture, its band and the reader after each picture is added.
    const auto add = [&](const ReadPicture& picture) {
      if (options.lose_picture && options.lose_picture(picture)) {
        reader.add_gap();
        return;
      }
      reader.add_picture(picture, band);
      if (options.after_picture) options.after_picture(picture, band, reader);
    };
    if (f.interlaced) {
      // Positions count pictures, two per frame in fields, and the second field is one field time
      // later. Every time adds kElapsedRule_ms, as stored times do, which is why stored_truth_ms
      // adds it too.
      add({++position, 1, scene + kElapsedRule_ms});
      add({++position, 2, scene + f.field_ms() + kElapsedRule_ms});
    } else {
      add({++position, 0, scene + kElapsedRule_ms});
    }
  }

  SimulatedReading result;
  result.reading = reader.finish();
  // Results are indexed by box minus 1 for boxes 1 to 6.
  for (int box = 1; box <= 6; ++box) {
    result.true_crossing_ms[static_cast<std::size_t>(box - 1)] = track.true_crossing_ms(box);
    result.stored_truth_ms[static_cast<std::size_t>(box - 1)] = track.true_crossing_ms(box) + kElapsedRule_ms;
    result.coat_names[static_cast<std::size_t>(box - 1)] = track.plan().coat_name(box);
  }
  return result;
}

}  // namespace runora
