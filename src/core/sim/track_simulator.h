#pragma once
// The track simulator: one seeded model of a race track that serves the program as its finish
// camera and as its digital input/output board. Six dogs in box-coloured jackets leave the boxes
// when the start switch (input 2) closes and run through the finish line in the middle of the
// picture; the capture contact (input 3) closes shortly before the leader reaches the line and
// opens once the last dog is past and its pictures have come through the video pipe. The remote
// contact (0), the arming switch (1) and the other inputs, and the lamp output (0), are plain wired
// contacts set by hand. The model knows each dog's true crossing time and where every nose is at
// any moment, which is what recorded heats are judged against.
//
// Times: race time is milliseconds after the start switch closed. Timer values are readings of
// timeGetTime(), the clock every heat start and frame time stamp comes from. A frame the program
// receives at timer value t shows the scene at t - pipe_delay_ms(); an interlaced frame's odd lines
// show the scene one field (half a frame) after its even lines.
#include <cstdint>
#include <optional>
#include <vector>

#include "sim/box_jacket.h"
#include "sim/camera_effects.h"
#include "sim/race_plan.h"
#include "sim/sim_format.h"
#include "sim/sim_frame.h"
#include "sim/sim_realism.h"
#include "sim/track_observer.h"
#include "sim/track_renderer.h"

namespace runora {

struct TrackSettings {
  std::uint32_t seed = 1;
  std::int32_t race_length_m = 480;
  SimFormat format{};
  std::int32_t pipe_delay_ms = 200;     // camera to program, matching the default goal compensation
  std::int32_t capture_lead_ms = 1000;  // capture contact closes this long before the leader crosses
  std::int32_t capture_tail_ms = 300;   // ... and opens this long after the last dog's pictures are in
  std::int32_t board_serial = 48151;
  // How real the camera's picture looks; the clean drawing unless asked for (SimRealism::track_camera()).
  SimRealism realism{};
};

class TrackSimulator {
 public:
  static constexpr int kBoxes = RacePlan::kBoxes;
  static constexpr int kInputs = 8;
  static constexpr int kOutputs = 8;
  static constexpr int kRemoteContact = 0;
  static constexpr int kArmingSwitch = 1;
  static constexpr int kStartSwitch = 2;
  static constexpr int kCaptureContact = 3;
  static constexpr int kLampOutput = 0;

  // Throws Failure 5 for a race length RacePlan refuses or a pipe delay below 0.
  explicit TrackSimulator(const TrackSettings& settings = {});
  // One track, watched by its observers: not copied.
  TrackSimulator(const TrackSimulator&) = delete;
  TrackSimulator& operator=(const TrackSimulator&) = delete;

  // Settings. Changing the seed or the race length puts the dogs back into the boxes (a race in
  // progress is abandoned and a capture contact the race closed is opened again).
  std::uint32_t seed() const { return plan_.seed(); }
  void set_seed(std::uint32_t seed);
  std::int32_t race_length_m() const { return plan_.race_length_m(); }
  void set_race_length_m(std::int32_t metres);
  const SimFormat& format() const { return format_; }
  void set_format(const SimFormat& format);
  std::int32_t pipe_delay_ms() const { return settings_.pipe_delay_ms; }
  void set_pipe_delay_ms(std::int32_t ms);
  const RacePlan& plan() const { return plan_; }
  // Throws Failure 5 for a setting outside its range (see check_realism); the race goes on.
  const SimRealism& realism() const { return settings_.realism; }
  void set_realism(const SimRealism& realism);
  // Refuses settings no camera has: noise 0..64 levels, exposure 0..40 ms, falloff 0..0.9, drift
  // 0..0.5 with a period of at least 0.1 s, lane overlap 0..0.9, jacket variation 0..0.5, readout
  // 0..80 ms.
  static void check_realism(const SimRealism& realism);
  // The readout the camera has in the present format: the realism's, but never longer than a
  // picture period (a frame, or a field when interlaced).
  double readout_ms() const;

  // The race. Closing the start switch starts a race at the present timer value unless one is still
  // being run (dogs not yet past the line and the capture contact not yet opened).
  void start_switch(bool closed) { set_input(kStartSwitch, closed); }
  bool race_started() const { return start_mill_.has_value(); }
  // Timer value at which the start switch started the race; nothing before the first start.
  std::optional<std::int32_t> start_mill() const { return start_mill_; }
  // True once the race started at start_mill() has been run out at timer value now_mill.
  bool race_over(std::int32_t now_mill) const;
  void reset_race();

  // The truth, in race time. Boxes 1 to 6; other boxes throw Failure 9.
  std::int32_t true_crossing_ms(int box) const { return plan_.dog(box).crossing_ms(); }
  // Where the dog's nose is in the picture (pixels from the left edge of the present format) at
  // race_ms. It is at or past the finish line (nose_x >= line_x()) exactly from its crossing time on.
  double nose_x(int box, double race_ms) const;
  double line_x() const { return renderer_.line_x(); }
  // Height of the dog's nose in the picture, pixels from the top.
  double nose_y(int box) const { return renderer_.nose_y(box); }
  // The moment (race time) at which row `row` (0 = top) of the picture rendered for race_ms was
  // seen: race_ms for the top row, and for the odd rows of an interlaced picture one field later;
  // with a rolling shutter each row later by its share of the readout (timing/row_time). A nose
  // marked on a picture was where nose_x() puts it at this moment. Rows outside the picture throw
  // Failure 9.
  double row_time_ms(double race_ms, std::int32_t row) const;
  // The lure, when the realism shows it: it runs at kLureSpeed_m_per_s and crosses the line
  // kLureLead_ms before the leader. Where its front edge is at race_ms, pixels from the left.
  static constexpr double kLureSpeed_m_per_s = 18.0;
  static constexpr double kLureLead_ms = 400.0;
  double lure_front_x(double race_ms) const;
  // The jacket box 1..6's dog wears in this race: the box colour, varied a little from dog to dog
  // by the realism settings (seeded: the same race always has the same jackets).
  BoxJacket jacket(int box) const;
  // Race times at which the race moves the capture contact.
  std::int32_t capture_close_ms() const;
  std::int32_t capture_open_ms() const;

  // The board side. Indexes outside the board throw Failure 9.
  void set_input(int index, bool closed);
  bool input(int index) const;
  void set_output(int index, bool on);
  bool output(int index) const;
  void set_board_connected(bool connected);
  bool board_connected() const { return board_connected_; }
  std::int32_t board_serial() const { return settings_.board_serial; }
  // Moves the contacts the race drives to where they are at timer value now_mill. Safe to call as
  // often as wanted; changes are told to the observers in the order they happen.
  void update(std::int32_t now_mill);
  void add_observer(TrackObserver* observer);
  void remove_observer(TrackObserver* observer);

  // The camera side.
  // Renders the scene at race time race_ms in the present format (for an interlaced format the
  // even lines at race_ms, the odd lines one field later). Race times at or before 0 show the
  // empty track, the dogs still in their boxes.
  void render(double race_ms, SimFrame& frame) const;
  // Renders the scene as it was at timer value scene_mill: the race in progress, or the empty track
  // when no race has been started.
  void render_scene_at(std::int32_t scene_mill, SimFrame& frame) const;

 private:
  void change_input(int index, bool closed);
  void rebuild_plan(std::uint32_t seed, std::int32_t metres);
  void draw_real_picture(double race_ms, SimFrame& frame) const;
  // Draws what moves (the dogs, and the lure when shown) as the camera saw it in the picture of
  // race_ms: `draw(box, nose_x, gallop_phase, rows, clip)` for each dog (box 0 is the lure, its
  // front edge at nose_x), row by row at each row's own moment when the camera reads its rows one
  // after the other. Returns the dogs' mean speed in the picture, pixels per millisecond (0 when
  // none is in it).
  template <class Draw>
  double draw_moving(double race_ms, Draw draw) const;
  static void check_index(int index, int count, const char* what);

  TrackSettings settings_;
  RacePlan plan_;
  SimFormat format_;
  TrackRenderer renderer_;
  std::optional<std::int32_t> start_mill_;
  bool capture_closed_by_race_ = false;
  bool capture_opened_by_race_ = false;
  bool inputs_[kInputs] = {};
  bool outputs_[kOutputs] = {};
  bool board_connected_ = true;
  std::vector<TrackObserver*> observers_;
  mutable DogLayer dog_layer_;  // reused between pictures; rendering is on one thread at a time
};

}  // namespace runora
