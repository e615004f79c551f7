#include "sim/track_simulator.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "infra/failure.h"
#include "platform/clock.h"
#include "sim/seeded_random.h"
#include "timing/row_time.h"

namespace runora {
namespace {

// A greyhound covers about this much ground per gallop stride.
constexpr double kStride_m = 4.5;

void check_format(const SimFormat& format) {
  if (format.fps < 1 || format.fps > 500) {
    throw Failure(failure_number::invalid_argument, "Simulated frame rate " + std::to_string(format.fps) + " is not possible");
  }
}

}  // namespace

TrackSimulator::TrackSimulator(const TrackSettings& settings)
    : settings_(settings),
      plan_(settings.seed, settings.race_length_m),
      format_(settings.format),
      renderer_(settings.format.width, settings.format.height, settings.realism.lane_overlap) {
  check_format(format_);
  check_realism(settings.realism);
  if (settings.pipe_delay_ms < 0) throw Failure(failure_number::invalid_argument, "The video pipe delay cannot be negative");
}

void TrackSimulator::check_index(int index, int count, const char* what) {
  if (index < 0 || index >= count) {
    throw Failure(failure_number::out_of_range, std::string(what) + " " + std::to_string(index) + " does not exist");
  }
}

void TrackSimulator::rebuild_plan(std::uint32_t seed, std::int32_t metres) {
  RacePlan fresh(seed, metres);  // may throw; the old plan stays then
  reset_race();
  plan_ = std::move(fresh);
}

void TrackSimulator::set_seed(std::uint32_t seed) { rebuild_plan(seed, plan_.race_length_m()); }

void TrackSimulator::set_race_length_m(std::int32_t metres) { rebuild_plan(plan_.seed(), metres); }

void TrackSimulator::set_format(const SimFormat& format) {
  check_format(format);
  renderer_ = TrackRenderer(format.width, format.height, settings_.realism.lane_overlap);
  format_ = format;
}

void TrackSimulator::check_realism(const SimRealism& r) {
  const auto within = [](double v, double low, double high) { return v >= low && v <= high; };
  if (!within(r.noise_levels, 0, 64) || !within(r.exposure_ms, 0, 40) || !within(r.light_falloff, 0, 0.9) ||
      !within(r.light_drift, 0, 0.5) || !(r.light_drift_period_s >= 0.1) || !within(r.lane_overlap, 0, 0.9) ||
      !within(r.jacket_variation, 0, 0.5) || !within(r.readout_ms, 0, kMaxReadout_ms)) {
    throw Failure(failure_number::invalid_argument, "The simulated camera's realism settings are out of range");
  }
}

void TrackSimulator::set_realism(const SimRealism& realism) {
  check_realism(realism);
  renderer_ = TrackRenderer(format_.width, format_.height, realism.lane_overlap);
  settings_.realism = realism;
}

double TrackSimulator::readout_ms() const {
  const double period = format_.interlaced ? 500.0 / format_.fps : 1000.0 / format_.fps;
  return std::fmin(settings_.realism.readout_ms, period);
}

double TrackSimulator::row_time_ms(double race_ms, std::int32_t row) const {
  if (row < 0 || row >= format_.height) {
    throw Failure(failure_number::out_of_range, "Row " + std::to_string(row) + " is outside the picture");
  }
  if (!format_.interlaced) return runora::row_time_ms(race_ms, row, format_.height, readout_ms());
  const bool second = row % 2 == 1;
  return field_row_time_ms(race_ms + (second ? format_.field_ms() : 0), row, format_.height, second, readout_ms());
}

double TrackSimulator::lure_front_x(double race_ms) const {
  const double crossing_ms = static_cast<double>(plan_.leader_crossing_ms()) - kLureLead_ms;
  return line_x() + (race_ms - crossing_ms) * kLureSpeed_m_per_s / 1000.0 * renderer_.pixels_per_metre();
}

BoxJacket TrackSimulator::jacket(int box) const {
  BoxJacket worn = box_jacket(box);
  const double v = settings_.realism.jacket_variation;
  if (v <= 0.0) return worn;
  // A stream of its own, so the race plan (and with it every true time) is the same with or without.
  const std::uint64_t race_key = std::uint64_t{0xC0A7C0A7u} * (std::uint64_t{plan_.seed()} + 1u);
  SeededRandom random(race_key + std::uint64_t{static_cast<std::uint32_t>(box)});
  const double brightness = 1.0 + v * random.uniform(-1.0, 1.0);
  const auto vary = [&](std::uint8_t c) {
    const double shifted = c * brightness + v * 60.0 * random.uniform(-1.0, 1.0);
    return static_cast<std::uint8_t>(std::lround(std::clamp(shifted, 0.0, 255.0)));
  };
  worn.colour = {vary(worn.colour.blue), vary(worn.colour.green), vary(worn.colour.red)};
  return worn;
}

void TrackSimulator::set_pipe_delay_ms(std::int32_t ms) {
  if (ms < 0) throw Failure(failure_number::invalid_argument, "The video pipe delay cannot be negative");
  settings_.pipe_delay_ms = ms;
}

std::int32_t TrackSimulator::capture_close_ms() const {
  return std::max(0, plan_.leader_crossing_ms() - settings_.capture_lead_ms);
}

std::int32_t TrackSimulator::capture_open_ms() const {
  // The pictures of the last dog at the line arrive a pipe delay after it crossed; the contact must
  // still be closed then, or the program would stop storing frames before they arrive.
  return plan_.last_clear_ms() + settings_.pipe_delay_ms + settings_.capture_tail_ms;
}

bool TrackSimulator::race_over(std::int32_t now_mill) const {
  return start_mill_ && mill_diff(now_mill, *start_mill_) > capture_open_ms();
}

void TrackSimulator::reset_race() {
  if (capture_closed_by_race_ && !capture_opened_by_race_) change_input(kCaptureContact, false);
  start_mill_.reset();
  capture_closed_by_race_ = false;
  capture_opened_by_race_ = false;
}

double TrackSimulator::nose_x(int box, double race_ms) const {
  const DogRun& dog = plan_.dog(box);
  const double x = line_x() + (dog.progress_m(race_ms) - dog.race_length_m()) * renderer_.pixels_per_metre();
  // The line is crossed exactly at the true time, whatever the last bit of the arithmetic says.
  if (race_ms < static_cast<double>(dog.crossing_ms())) return std::fmin(x, std::nextafter(line_x(), -1.0));
  return std::fmax(x, line_x());
}

void TrackSimulator::set_input(int index, bool closed) {
  check_index(index, kInputs, "Input");
  const std::int32_t now = timeGetTime();
  update(now);
  const bool closing_start = index == kStartSwitch && closed && !inputs_[kStartSwitch];
  // The race starts before the switch is reported, so whoever hears of it finds the race running.
  if (closing_start && (!start_mill_ || race_over(now))) {
    reset_race();
    start_mill_ = now;
  }
  change_input(index, closed);
}

bool TrackSimulator::input(int index) const {
  check_index(index, kInputs, "Input");
  return inputs_[index];
}

void TrackSimulator::set_output(int index, bool on) {
  check_index(index, kOutputs, "Output");
  if (outputs_[index] == on) return;
  outputs_[index] = on;
  const std::vector<TrackObserver*> listeners = observers_;
  for (TrackObserver* o : listeners) {
    if (std::find(observers_.begin(), observers_.end(), o) != observers_.end()) o->output_changed(index, on);
  }
}

bool TrackSimulator::output(int index) const {
  check_index(index, kOutputs, "Output");
  return outputs_[index];
}

void TrackSimulator::set_board_connected(bool connected) {
  if (board_connected_ == connected) return;
  board_connected_ = connected;
  const std::vector<TrackObserver*> listeners = observers_;
  for (TrackObserver* o : listeners) {
    if (std::find(observers_.begin(), observers_.end(), o) != observers_.end()) o->board_connection_changed(connected);
  }
}

void TrackSimulator::change_input(int index, bool closed) {
  if (inputs_[index] == closed) return;
  inputs_[index] = closed;
  // An observer may remove itself or another one while being told.
  const std::vector<TrackObserver*> listeners = observers_;
  for (TrackObserver* o : listeners) {
    if (std::find(observers_.begin(), observers_.end(), o) != observers_.end()) o->input_changed(index, closed);
  }
}

void TrackSimulator::update(std::int32_t now_mill) {
  if (!start_mill_) return;
  const std::int32_t race_ms = mill_diff(now_mill, *start_mill_);
  if (!capture_closed_by_race_ && race_ms >= capture_close_ms()) {
    capture_closed_by_race_ = true;
    change_input(kCaptureContact, true);
  }
  if (capture_closed_by_race_ && !capture_opened_by_race_ && race_ms >= capture_open_ms()) {
    capture_opened_by_race_ = true;
    change_input(kCaptureContact, false);
  }
}

void TrackSimulator::add_observer(TrackObserver* observer) {
  if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) {
    observers_.push_back(observer);
  }
}

void TrackSimulator::remove_observer(TrackObserver* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

template <class Draw>
double TrackSimulator::draw_moving(double race_ms, Draw draw) const {
  double speed_sum = 0.0;  // pixels per millisecond of the dogs in the picture
  int in_picture = 0;
  const bool lure = settings_.realism.lure;
  // One dog (or the lure, box 0) at moment t, on the rows given.
  const auto draw_one = [&](int box, double t, FieldRows rows, RowClip clip) {
    if (t <= 0.0) return;  // still in the boxes, far out of the picture
    if (box == 0) {
      draw(0, lure_front_x(t), 0.0, rows, clip);
      return;
    }
    const double progress = plan_.dog(box).progress_m(t);
    draw(box, nose_x(box, t), 2.0 * std::numbers::pi * progress / kStride_m, rows, clip);
  };
  const auto count_speed = [&](int box, double t) {
    if (t <= 0.0) return;
    const double x = nose_x(box, t);
    if (x >= 0.0 && x - 2.0 * renderer_.pixels_per_metre() <= format_.width) {
      speed_sum += nose_x(box, t + 0.5) - nose_x(box, t - 0.5);
      ++in_picture;
    }
  };
  const int first = lure ? 0 : 1;
  if (readout_ms() <= 0.0) {
    // Every row of a frame, or of a field, seen at once. Lanes from the far rail to the near one,
    // so nearer dogs are drawn over farther ones.
    const auto at_once = [&](double t, FieldRows rows) {
      for (int box = first; box <= kBoxes; ++box) {
        draw_one(box, t, rows, RowClip{});
        if (box > 0) count_speed(box, t);
      }
    };
    if (format_.interlaced) {
      at_once(race_ms, FieldRows::even);
      at_once(race_ms + format_.field_ms(), FieldRows::odd);
    } else {
      at_once(race_ms, FieldRows::all);
    }
  } else {
    // A rolling shutter: every row the figure can cover is drawn on its own, at that row's moment.
    for (int box = first; box <= kBoxes; ++box) {
      const RowClip extent = box == 0 ? renderer_.lure_rows() : renderer_.dog_rows(box);
      for (std::int32_t y = extent.from; y < extent.to; ++y) {
        draw_one(box, row_time_ms(race_ms, y), FieldRows::all, RowClip{y, y + 1});
      }
      if (box > 0) count_speed(box, race_ms);
    }
  }
  return in_picture > 0 ? speed_sum / in_picture : 0.0;
}

void TrackSimulator::render(double race_ms, SimFrame& frame) const {
  const SimRealism& r = settings_.realism;
  // Blur, light, noise and varied jackets need the dogs drawn apart from the track; the rest (lanes,
  // the rolling shutter, the lure) is drawn straight onto the picture.
  const bool camera_effects = r.noise_levels > 0.0 || r.exposure_ms > 0.0 || r.light_falloff > 0.0 ||
                              r.light_drift > 0.0 || r.jacket_variation > 0.0;
  if (camera_effects) {
    draw_real_picture(race_ms, frame);
    return;
  }
  renderer_.draw_background(frame);
  draw_moving(race_ms, [&](int box, double x, double phase, FieldRows rows, RowClip clip) {
    if (box == 0) renderer_.draw_lure(frame, x, rows, clip);
    else renderer_.draw_dog(frame, box, x, phase, plan_.coat(box), rows, clip);
  });
}

void TrackSimulator::draw_real_picture(double race_ms, SimFrame& frame) const {
  const SimRealism& realism = settings_.realism;
  renderer_.draw_background(frame);
  dog_layer_.reset(frame.width(), frame.height());
  const double speed = draw_moving(race_ms, [&](int box, double x, double phase, FieldRows rows, RowClip clip) {
    if (box == 0) renderer_.draw_lure(dog_layer_, x, rows, clip);
    else renderer_.draw_dog(dog_layer_, box, x, phase, plan_.coat(box), jacket(box), rows, clip);
  });
  // The dogs of a picture run at nearly one speed at the finish: one smear length serves them all.
  lay_blurred_dogs(frame, dog_layer_, speed * realism.exposure_ms);
  const auto picture_key = static_cast<std::uint64_t>(std::llround(race_ms * 1000.0));
  apply_light_and_noise(frame, realism, race_ms, (std::uint64_t{plan_.seed()} << 32) ^ picture_key);
}

void TrackSimulator::render_scene_at(std::int32_t scene_mill, SimFrame& frame) const {
  if (!start_mill_) {
    render(0.0, frame);
    return;
  }
  render(static_cast<double>(mill_diff(scene_mill, *start_mill_)), frame);
}

}  // namespace runora
