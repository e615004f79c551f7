#include "sim/simulated_heat_recorder.h"

#include <memory>
#include <optional>

#include "capture/capture_hdmi.h"
#include "capture/crop_geometry.h"
#include "capture/empty_collection.h"
#include "capture/process_amt.h"
#include "capture/capture_source_registry.h"
#include "capture/device_capture_component.h"
#include "capture/sim_camera_device.h"
#include "capture/sim_camera_provider.h"
#include "infra/failure.h"
#include "main_window/heat_texts.h"
#include "platform/clock.h"
#include "recording/video_file_handler.h"
#include "timing/display_mill_time.h"
#include "timing/row_time.h"

namespace runora {
namespace {

// The stepped clock starts well after the timer's zero, as on a machine that has been up for a
// while, and at 14:00 local time.
constexpr std::int32_t kClockStart = 5'000'000;
constexpr std::int32_t kLocalStart = 14 * 3'600'000;
// Frames the rate measurement may take before a recording can be initiated (its first block after
// creation reads about 0, the second gives the rate).
constexpr int kMaxWarmUpFrames = 500;
// Frames of the empty track between the initiate and the start switch, and how long the switch is held.
constexpr int kFramesBeforeStart = 10;
constexpr std::int32_t kStartSwitchHold_ms = 500;

// Installs a stepped clock for the recorder's lifetime and puts back whatever was there before.
class SteppedClock {
 public:
  SteppedClock() : previous_(installed_test_clock()) {
    clock_.mill = kClockStart;
    clock_.local_mill = kLocalStart;
    install_test_clock(&clock_);
  }
  ~SteppedClock() { install_test_clock(previous_); }
  SteppedClock(const SteppedClock&) = delete;
  SteppedClock& operator=(const SteppedClock&) = delete;

  void advance(std::int32_t ms) {
    clock_.mill = mill_add(clock_.mill, ms);
    clock_.local_mill += ms;
  }

 private:
  TestClock clock_;
  TestClock* previous_;
};

std::optional<std::size_t> camera_format_index(const SimFormat& format) {
  const std::vector<SimFormat>& formats = sim_camera_formats();
  for (std::size_t i = 0; i < formats.size(); ++i) {
    if (formats[i] == format) return i;
  }
  return std::nullopt;
}

std::string camera_format_list() {
  std::string list;
  for (const SimFormat& f : sim_camera_formats()) list += (list.empty() ? "" : ", ") + f.text();
  return list;
}

// The main window's part of the heat, reduced to what a recording needs: the start switch takes the
// heat start, the capture contact opens and closes the heat window, and the window is appended.
class HeatRoad final : public TrackObserver {
 public:
  HeatRoad(cls_Capture_HDMI& channel, cls_VideoFile_handler& recording, const TrackSimulator& track,
           const SimulatedHeatOptions& options)
      : channel_(channel), recording_(recording), track_(track), options_(options) {}

  void input_changed(int index, bool closed) override {
    if (index == TrackSimulator::kStartSwitch && closed) Handle_Start();
    if (index == TrackSimulator::kCaptureContact && closed) Handle_Capture_Start();
    if (index == TrackSimulator::kCaptureContact && !closed) Handle_Capture_End();
  }

  // The channel's frame event: store while the heat window is open.
  void HDMI_event() {
    if (capturing_) channel_.Store_HDMI_Buffer();
  }

  bool started() const { return start_pc_mill_.has_value(); }
  bool appended() const { return appended_; }
  std::int32_t start_pc_mill() const { return start_pc_mill_.value_or(0); }
  std::int32_t start_local_mill() const { return start_local_mill_; }
  std::int32_t frames_appended() const { return frames_appended_; }

 private:
  void Handle_Start() {
    if (start_pc_mill_) return;
    // Both readings are the heat's time base and are taken before anything else.
    const std::int32_t pc_mill = timeGetTime();
    const std::int32_t local_mill = local_mill_of_day();
    recording_.Runo_heat_start_local(local_mill);
    recording_.Runo_start_PC_mill(pc_mill);
    recording_.Runo_start_DateTime("simulated start " + Display_Mill_Time(local_mill, false));
    recording_.Write_XML_Header();
    start_pc_mill_ = pc_mill;
    start_local_mill_ = local_mill;
  }

  void Handle_Capture_Start() {
    if (!start_pc_mill_) return;
    channel_.Post_linear(true);
    capturing_ = true;
  }

  void Handle_Capture_End() {
    const bool was_capturing = capturing_;
    capturing_ = false;
    if (!was_capturing || !start_pc_mill_) return;
    channel_.Post_linear(false);
    HeatFrames& window = g_Heat_frames();
    if (options_.before_append) options_.before_append(window, track_);
    if (recording_.Rounded_Compressed_Size() == 0) recording_.Calculate_Compressed_Size(window);
    const std::int32_t n = channel_.Buff_Num();
    recording_.Close_File();
    recording_.Open_xw3_for_Append();
    for (std::int32_t i = 1; i <= n; ++i) recording_.Append_RGB_Frame(channel_.Effective_Video_Object(i));
    recording_.Close_File();
    if (!Empty_Collection(window)) channel_.Mark_stopped_after_error();
    frames_appended_ += n;
    appended_ = true;
  }

  cls_Capture_HDMI& channel_;
  cls_VideoFile_handler& recording_;
  const TrackSimulator& track_;
  const SimulatedHeatOptions& options_;
  std::optional<std::int32_t> start_pc_mill_;
  std::int32_t start_local_mill_ = 0;
  bool capturing_ = false;
  bool appended_ = false;
  std::int32_t frames_appended_ = 0;
};

// Removes the observer however the recording ends.
class ObserverLink {
 public:
  ObserverLink(TrackSimulator& track, TrackObserver& observer) : track_(track), observer_(observer) {
    track_.add_observer(&observer_);
  }
  ~ObserverLink() { track_.remove_observer(&observer_); }
  ObserverLink(const ObserverLink&) = delete;
  ObserverLink& operator=(const ObserverLink&) = delete;

 private:
  TrackSimulator& track_;
  TrackObserver& observer_;
};

}  // namespace

SimulatedHeatResult record_simulated_heat(const SimulatedHeatOptions& options) {
  const std::optional<std::size_t> format_index = camera_format_index(options.format);
  if (!format_index) {
    throw Failure(failure_number::invalid_argument, "The simulated camera has no format " + options.format.text() +
                                                        "; it offers " + camera_format_list());
  }
  if (options.crop_width < 16 || options.crop_height < 16 || options.crop_width > 4096 ||
      options.crop_height > 4096) {
    throw Failure(failure_number::invalid_argument, "A crop of " + std::to_string(options.crop_width) + "x" +
                                                        std::to_string(options.crop_height) +
                                                        " is outside 16 to 4096 pixels a side");
  }

  SteppedClock clock;
  TrackSettings settings;
  settings.seed = options.seed;
  settings.race_length_m = options.race_length_m;
  settings.format = options.format;
  settings.realism = options.realism;
  TrackSimulator track(settings);

  CaptureSourceRegistry registry;
  registry.add_provider(std::make_unique<SimCameraProvider>(track));
  auto component = std::make_unique<DeviceCaptureComponent>(registry);
  DeviceCaptureComponent& device_component = *component;
  cls_Capture_HDMI channel(std::move(component));
  if (!device_component.open_source("video:1")) {
    throw Failure(failure_number::io_error, "The simulated camera cannot be opened: " + device_component.last_error());
  }
  device_component.set_format(static_cast<int>(*format_index));
  auto* camera = dynamic_cast<SimCameraDevice*>(device_component.device());
  if (camera == nullptr) throw Failure(failure_number::unexpected, "The first source is not the simulated camera");

  cls_VideoFile_handler recording;
  HeatRoad road(channel, recording, track, options);
  channel.set_HDMIreceived([&road] { road.HDMI_event(); });

  // Start camera.
  g_Heat_frames().clear();
  channel.set_HDMI_Crop(static_cast<std::int16_t>(options.crop_width), static_cast<std::int16_t>(options.crop_height));
  channel.MaxFrames(0);
  channel.Do_CROP(true);
  channel.Capture_Run();
  if (!channel.Running() || !device_component.running()) {
    throw Failure(failure_number::io_error, "The simulated camera did not start: " + channel.Last_Error());
  }
  const std::int32_t frame_ms = camera->frame_interval_ms();
  const auto step = [&] {
    clock.advance(frame_ms);
    camera->deliver_frame();
  };

  // The recording can be initiated once the channel has measured the frame rate.
  for (int i = 0; i < kMaxWarmUpFrames && channel.Running_Fps() == 0; ++i) step();
  if (channel.Running_Fps() == 0) throw Failure(failure_number::io_error, "The simulated camera's frame rate was not measured");

  // Initiate file: the texts that describe the source go into the new header.
  recording.Capture_texts(
      {device_component.source_info().friendly_name + " / " + Process_AMT(device_component.format_in_use()),
       capture_format_text(channel.HDMI_Sample_Dimensions(), channel.HDMI_10_mill()).value_or(std::string()),
       std::to_string(track.board_serial())});
  recording.File_name(options.path);
  recording.Cropped_X(options.crop_width);
  recording.Cropped_Y(options.crop_height);
  recording.RGB_interlaced(options.format.interlaced);
  recording.Initiate_XW3_File(options.path);
  recording.Running_Fps(channel.Running_Fps());
  const CropWindow crop = centred_crop(options.format.width, options.format.height, options.crop_width,
                                       options.crop_height);
  // The goal line over the finish line, in the cropped picture's pixels.
  const auto line_x = static_cast<std::int32_t>(track.line_x()) - crop.left;
  const std::string line = std::to_string(line_x) + ",0," + std::to_string(line_x) + "," + std::to_string(options.crop_height);
  recording.Runo_Goal_Finish(line);
  recording.Runo_Goal_Split(line);
  recording.Runo_event("Simulated event");
  recording.Runo_Heat_ID("1");
  recording.Runo_Heat_Name("Simulated heat, seed " + std::to_string(options.seed) + ", " +
                           std::to_string(track.race_length_m()) + " m");
  for (std::int16_t box = 1; box <= TrackSimulator::kBoxes; ++box) {
    recording.Runo_Dog_name(box, "Box " + std::to_string(box));
  }
  recording.Runo_box_delay("0");
  recording.Runo_Goal_compensation(std::to_string(track.pipe_delay_ms()));
  recording.Runo_Split_compensation(std::to_string(track.pipe_delay_ms()));
  // Like the compensations, the camera's readout as an operator who measured it would have set it:
  // the recording is then read at each row's own moment, as a real camera's would be.
  const std::string readout = readout_text(track.readout_ms());
  if (readout != "0") {
    recording.Runo_Goal_readout(readout);
    recording.Runo_Goal_readout_rows(crop.top, options.format.height);
  }
  recording.Phidget_serial(std::to_string(track.board_serial()));
  recording.Write_XML_Header();
  recording.Close_File();

  // Start switch, then the race runs until the capture contact has opened and the window is in.
  ObserverLink link(track, road);
  for (int i = 0; i < kFramesBeforeStart; ++i) step();
  track.start_switch(true);
  if (!road.started() || !track.start_mill()) throw Failure(failure_number::unexpected, "The start switch did not start the heat");
  const std::int32_t race_end_ms = track.capture_open_ms() + 2000;
  bool switch_open = false;
  while (!road.appended()) {
    step();
    const std::int32_t race_ms = mill_diff(timeGetTime(), *track.start_mill());
    if (!switch_open && race_ms >= kStartSwitchHold_ms) {
      track.start_switch(false);
      switch_open = true;
    }
    if (race_ms > race_end_ms) throw Failure(failure_number::unexpected, "The simulated heat did not end");
  }

  // Heat finish.
  channel.Stop_Capture();
  recording.Close_File();

  SimulatedHeatResult result;
  for (int box = 1; box <= TrackSimulator::kBoxes; ++box) {
    result.true_goal_ms[static_cast<std::size_t>(box - 1)] = track.true_crossing_ms(box);
  }
  result.start_pc_mill = road.start_pc_mill();
  result.start_local_mill = road.start_local_mill();
  result.pipe_delay_ms = track.pipe_delay_ms();
  result.frames_appended = road.frames_appended();
  result.crop_left = crop.left;
  result.crop_top = crop.top;
  return result;
}

}  // namespace runora
