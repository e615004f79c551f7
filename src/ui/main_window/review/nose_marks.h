#pragma once
// NoseMarks: the two-click reading of a crossing on the frame display. While armed, a click on the
// picture marks a dog's nose on the frame (or field) shown; the operator marks it on the last
// picture before the line and on the first at or past it, then chooses the box with its button. The
// crossing is interpolated between the two pictures' times from the marks and the goal or split
// line drawn at the time (timing/interpolated_crossing). Marks are drawn on the picture they belong
// to as small crosses.
#include <QObject>

#include <optional>
#include <vector>

#include "timing/interpolated_crossing.h"

namespace runora {

class FrameReview;

class NoseMarks : public QObject {
  Q_OBJECT
 public:
  struct Mark {
    int position = 0;  // slider position: frame, or field when the review steps by fields
    NoseMark nose;     // its time and place in pixels of the picture
    // The time is that of the nose's row, the recording's camera reading its rows one after the
    // other; otherwise the picture's own time.
    bool row_time = false;
  };

  NoseMarks(FrameReview& review, QObject* parent);

  bool armed() const { return armed_; }
  // Arming starts afresh; disarming forgets the marks.
  void arm(bool on);
  // A press on the picture at display pixel (x, y): marks the nose on the shown picture (replacing
  // a mark on that picture; a third picture starts a new pair). False when not armed.
  bool picture_clicked(int display_x, int display_y);
  // The marks, earliest picture first.
  const std::vector<Mark>& marks() const { return marks_; }
  bool complete() const { return marks_.size() == 2; }
  // The crossing from the two marks against the line shown (goal or split); refused with its
  // problem when the marks do not allow one.
  InterpolatedCrossing crossing() const;
  // True when the marks' times are those of the nose's rows (the recording has a readout time).
  bool row_times() const;
  // Slider position of the picture at or past the line: the frame the reading is stored with.
  int later_position() const { return marks_.empty() ? 0 : marks_.back().position; }
  // What the operator is to do next, for the status label.
  QString prompt() const;
  void clear();

 signals:
  void changed();

 private:
  void draw_marks();

  FrameReview& review_;
  bool armed_ = false;
  std::vector<Mark> marks_;
};

}  // namespace runora
