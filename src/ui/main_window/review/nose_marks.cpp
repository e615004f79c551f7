/*
 * Records up to two nose marks while armed, one per slider position, and turns them into an
 * interpolated crossing against the line shown at the moment of asking. The constructor installs
 * two hooks on the FrameReview: clicks on the picture go to picture_clicked, and each redraw calls
 * draw_marks to paint crosses over the marks on the shown position. Every change to the marks asks
 * the review to redisplay the current position and emits changed, so that prompt and crossing can
 * be read again. The marks are kept sorted by time, so marks_[0] is always the earlier picture.
 */
#include "main_window/review/nose_marks.h"

#include <algorithm>
#include <cmath>

#include "capture/dib_section.h"
#include "main_window/review/frame_review.h"
#include "main_window/review/review_picture_box.h"
#include "infra/error_handler.h"
#include "infra/error_locations.h"

namespace runora {

namespace {

constexpr Bgr kMarkColour{255, 0, 255};  // magenta: seen on sand, coats and jackets alike

}  // namespace

NoseMarks::NoseMarks(FrameReview& review, QObject* parent) : QObject(parent), review_(review) {
  setObjectName(QStringLiteral("NoseMarks"));
  // The hook's return value reports whether the click was taken: picture_clicked returns false
  // while disarmed.
  review_.set_picture_click_hook([this](int x, int y) { return picture_clicked(x, y); });
  review_.set_overlay_hook([this] { draw_marks(); });
}

void NoseMarks::arm(bool on) {
  armed_ = on;
  marks_.clear();
  // Redisplays the current position so that crosses for the dropped marks vanish from the picture.
  review_.Slider_play_Scroll();
  emit changed();
}

void NoseMarks::clear() {
  // With nothing marked there is no redraw and no signal.
  if (marks_.empty()) return;
  marks_.clear();
  review_.Slider_play_Scroll();
  emit changed();
}

bool NoseMarks::picture_clicked(int display_x, int display_y) {
  if (!armed_) return false;
  const int position = review_.slider_position();
  // The mark is keyed by the slider position shown, and the click is converted from display pixels
  // into picture pixels.
  const QPointF at = review_.picture_position(display_x, display_y);
  // A rolling-shutter camera saw the nose's row later than the picture's top row: the mark takes
  // that row's moment, so dogs in different lanes are compared at the moments they were seen.
  const bool row_time = review_.readout_ms() > 0.0;
  double seen_ms = static_cast<double>(review_.elapsed_at_position(position));
  try {
    if (row_time) seen_ms = review_.row_time_at_position(position, at.y());
  } catch (const std::exception& e) {
    report_failure(kForm_Runora, "Picture_out_MouseDown", e);
    // The click still counts as taken, but no mark is stored.
    return true;
  }
  Mark mark{position, NoseMark{seen_ms, at.x(), at.y()}, row_time};
  // A second click on the same position replaces its mark; a click on a third position drops both
  // old marks and starts a new pair, e.g. marks on 40 and 41, then a click on 45, leave only 45.
  auto same = std::find_if(marks_.begin(), marks_.end(), [&](const Mark& m) { return m.position == position; });
  if (same != marks_.end()) {
    *same = mark;
  } else {
    if (marks_.size() == 2) marks_.clear();
    marks_.push_back(mark);
  }
  // Sorting by time rather than by position puts the earlier picture first for
  // interpolate_crossing and makes later_position return the later picture.
  std::sort(marks_.begin(), marks_.end(), [](const Mark& a, const Mark& b) { return a.nose.time_ms < b.nose.time_ms; });
  // Reading the other picture's time moved the recording's held record: show this one again.
  review_.Slider_play_Scroll();
  emit changed();
  return true;
}

InterpolatedCrossing NoseMarks::crossing() const {
  if (!complete()) {
    InterpolatedCrossing none;
    none.problem = "Mark the nose on the picture before the line and on the picture at or past it";
    return none;
  }
  // The goal or split line is the one the view selects now, so switching the view changes the
  // reading without new marks.
  const int index = line_index(review_.line_view());
  const GoalLine line{review_.line_p1(index), review_.line_p2(index)};
  return interpolate_crossing(marks_[0].nose, marks_[1].nose, line);
}

bool NoseMarks::row_times() const {
  return std::any_of(marks_.begin(), marks_.end(), [](const Mark& m) { return m.row_time; });
}

QString NoseMarks::prompt() const {
  if (!armed_) return {};
  if (marks_.empty()) return QStringLiteral("Click the nose on the last picture before the line");
  if (marks_.size() == 1)
    return QStringLiteral("Nose marked on %1: now on the first picture at or past the line").arg(marks_[0].position);
  const InterpolatedCrossing reading = crossing();
  // A reading without a time carries its reason in problem, which is shown instead.
  if (!reading.time_ms) return QString::fromStdString(reading.problem);
  return QStringLiteral("Noses on %1 and %2: click the box").arg(marks_[0].position).arg(marks_[1].position);
}

void NoseMarks::draw_marks() {
  if (!armed_) return;
  cDIBSection& surface = review_.picture_box()->surface();
  const int position = review_.slider_position();
  for (const Mark& m : marks_) {
    // Only the marks on the shown position are drawn, converted back from picture to display
    // pixels.
    if (m.position != position) continue;
    const QPointF shown = review_.display_position(QPointF(m.nose.x, m.nose.y));
    const auto cx = static_cast<int>(std::lround(shown.x()));
    const auto cy = static_cast<int>(std::lround(shown.y()));
    // Each arm reaches 7 pixels from the nose, from cx-7 to cx+7, and every pixel is clipped to
    // the surface.
    for (int d = -7; d <= 7; ++d) {
      if (std::abs(d) < 2) continue;  // the marked pixel itself stays visible
      if (surface.contains(cx + d, cy)) surface.set_pixel(cx + d, cy, kMarkColour);
      if (surface.contains(cx, cy + d)) surface.set_pixel(cx, cy + d, kMarkColour);
    }
  }
}

}  // namespace runora
