#pragma once
// CrossingReader: reads each dog's crossing of the goal line from the pictures of a heat, as the
// two-click reading does by hand. On every picture it finds the noses near the line (the front tip
// of a moving body against the empty track), and the jacket colour on the body behind each nose;
// where a nose is before the line on one picture and at or past it on the next, the crossing is
// interpolated between the two pictures' times from the nose's distance to the line on each.
//
// The reader is fed picture by picture in time order: first a few pictures spread over the heat
// from which it learns the empty track, then every frame or field. It keeps only the noses it found,
// so a heat of any length costs the memory of one picture band.
//
// Proportions: the reader expects the field framed as a side-on finish camera frames it, a dog about
// a ninth of the picture's height; its search distances follow from the picture's height.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "autoread/auto_reading.h"
#include "autoread/jacket_colours.h"
#include "review/goal_line_rules.h"

namespace runora {

// A band of columns of one picture as shown: rows from the top, blue-green-red bytes.
struct BandView {
  std::int32_t left = 0;   // picture column of the band's first column
  std::int32_t width = 0;
  std::int32_t height = 0;  // the picture's height: every row is in the band
  const std::uint8_t* top = nullptr;  // first byte of the top row
  std::ptrdiff_t stride = 0;          // bytes from a row to the one below it (negative for bottom-up memory)

  const std::uint8_t* row(std::int32_t y) const { return top + static_cast<std::ptrdiff_t>(y) * stride; }
};

// One picture read: a whole frame, or one field of an interlaced frame.
struct ReadPicture {
  std::int32_t position = 0;  // slider position: frame, or field when the review steps by fields
  int field = 0;              // 0 every row; 1 the even rows (counting the top row as 0); 2 the odd rows
  double time_ms = 0.0;       // elapsed time as a box click on this picture stores it
};

// The moment at which row `row` of a picture was seen. Every row of a picture is seen at the
// picture's time unless the camera exposes its rows one after the other.
using RowTime = std::function<double(const ReadPicture& picture, std::int32_t row)>;
double picture_row_time(const ReadPicture& picture, std::int32_t row);

class CrossingReader {
 public:
  // Throws Failure 5 for a picture size outside 16..16384 or a level goal line.
  CrossingReader(std::int32_t width, std::int32_t height, const GoalLine& line, RowTime row_time = picture_row_time);

  // The columns [band_from(), band_to()) of every picture the reader looks at.
  std::int32_t band_from() const { return band_from_; }
  std::int32_t band_to() const { return band_to_; }

  // Pictures from which the empty track is best learnt.
  static constexpr std::size_t kTrackSamples = 9;
  // The empty track: the middle value of each pixel over pictures spread through the heat (a dog
  // covers any one spot only briefly). Bands must be the reader's band. At least one; kTrackSamples
  // is quickest.
  void learn_track(const std::vector<BandView>& samples);
  // The next picture, later than the one before. A band that is not the reader's band is refused
  // (Failure 5).
  void add_picture(const ReadPicture& picture, const BandView& band);
  // A picture that could not be decoded: no crossing is read across it.
  void add_gap();

  // The reading of every box from the pictures added so far.
  AutoReading finish() const;

  // What was found on one picture (for the tests and the bench's diagnosis).
  struct Nose {
    double x = 0.0;          // front of the nose, picture columns (a column's left edge is its number)
    std::int32_t row = 0;    // picture row of the tip
    double contrast = 0.0;   // how far the head's colour stands from the track
    JacketVotes jacket;      // the body behind the nose
    bool jacket_at_head = false;  // jacket right behind the tip: not a nose
  };
  struct Found {
    ReadPicture picture;
    bool gap = false;
    std::vector<Nose> noses;
  };
  const std::vector<Found>& found() const { return found_; }

 private:
  struct Scratch;
  void find_noses(const ReadPicture& picture, const BandView& band, std::vector<Nose>& noses) const;
  double line_at(double row) const;

  std::int32_t width_;
  std::int32_t height_;
  GoalLine line_;
  RowTime row_time_;
  // Proportions in pixels, from the picture's height.
  double dog_height_;
  std::int32_t max_step_;        // furthest a nose runs between two pictures
  std::int32_t tip_rows_;        // rows above and below a nose tip that must be clear of the head
  std::int32_t tip_depth_;       // columns behind the tip that must be clear on those rows
  std::int32_t min_run_;         // shortest run of dog across a row that can end in a nose
  std::int32_t band_from_;
  std::int32_t band_to_;
  std::vector<std::uint8_t> track_;  // the empty track over the band, rows from the top
  std::vector<Found> found_;
};

}  // namespace runora
