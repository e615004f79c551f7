#pragma once
// The camera as the heat road uses it: the operations of the capture channel that starting,
// capturing and appending a heat call, and its frame event. The program's channel stands behind it;
// tests put a scripted camera in its place.
#include <cstdint>
#include <functional>
#include <string>

namespace runora {

class DibPictureBox;

class HeatCamera {
 public:
  HeatCamera() = default;
  HeatCamera(const HeatCamera&) = delete;
  HeatCamera& operator=(const HeatCamera&) = delete;
  virtual ~HeatCamera() = default;

  virtual bool SourcePropFound() const = 0;
  virtual bool Set_Source_from_Saved() = 0;
  virtual void set_HDMI_Crop(std::int16_t width, std::int16_t height) = 0;
  virtual void MaxFrames(std::int32_t frames) = 0;
  virtual void Do_CROP(bool crop) = 0;
  virtual void Capture_Run() = 0;
  virtual void Stop_Capture() = 0;

  virtual std::int16_t Running_Fps() const = 0;
  virtual std::int32_t HDMI_10_mill() const = 0;
  virtual std::string Current_FriendlyName() const = 0;
  virtual std::string Current_PropertyString() const = 0;
  virtual std::string HDMI_Sample_Dimensions() const = 0;

  // The heat window: while Post_linear is set, Store_HDMI_Buffer keeps the present frame.
  virtual void Post_linear(bool on) = 0;
  virtual void Store_HDMI_Buffer() = 0;
  virtual std::int32_t Buff_Num() = 0;
  // Position in g_Heat_frames() of the i-th frame of the heat window in time order (i from 1).
  virtual std::int32_t Effective_Video_Object(std::int32_t i) const = 0;

  virtual void Draw_Running_Arm_2(DibPictureBox& box, std::uint32_t colour) = 0;
  virtual void Draw_Cropped_DIB(DibPictureBox& box) = 0;
  virtual std::int32_t last_Capture_mill() const = 0;
  virtual std::int32_t last_Capture_delta() const = 0;

  // Capture stopped after a failure in the frame path or in the board's input handling: the heat
  // road ignores frame events from then on. The channel owns the flag, for the program's run.
  virtual bool Stopped_after_error() const = 0;
  virtual void Mark_stopped_after_error() = 0;

  // HDMIreceived: raised once per processed frame on the user-interface thread.
  std::function<void()> HDMIreceived;
  // The channel's emergency stop (a frame could not be cropped): the owner stops after error.
  std::function<void()> emergency_stop;
};

}  // namespace runora
