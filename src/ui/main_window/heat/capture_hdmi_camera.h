/*
 * Presents a cls_Capture_HDMI as a HeatCamera, so the heat road can drive capture through the
 * generic camera interface.
 */
#pragma once
// The program's capture channel behind the heat road's camera interface.
#include "main_window/heat/heat_camera.h"

namespace runora {

class cls_Capture_HDMI;

// Owns nothing: every call reaches the same channel reference, and the object only carries the two
// callbacks between channel and caller.
class CaptureHdmiCamera final : public HeatCamera {
 public:
  // The channel must outlive this object; its frame event and emergency stop are routed here.
  explicit CaptureHdmiCamera(cls_Capture_HDMI& channel);
  ~CaptureHdmiCamera() override;

  bool SourcePropFound() const override;
  bool Set_Source_from_Saved() override;
  void set_HDMI_Crop(std::int16_t width, std::int16_t height) override;
  void MaxFrames(std::int32_t frames) override;
  void Do_CROP(bool crop) override;
  void Capture_Run() override;
  void Stop_Capture() override;
  std::int16_t Running_Fps() const override;
  std::int32_t HDMI_10_mill() const override;
  std::string Current_FriendlyName() const override;
  std::string Current_PropertyString() const override;
  std::string HDMI_Sample_Dimensions() const override;
  void Post_linear(bool on) override;
  void Store_HDMI_Buffer() override;
  std::int32_t Buff_Num() override;
  std::int32_t Effective_Video_Object(std::int32_t i) const override;
  void Draw_Running_Arm_2(DibPictureBox& box, std::uint32_t colour) override;
  void Draw_Cropped_DIB(DibPictureBox& box) override;
  std::int32_t last_Capture_mill() const override;
  std::int32_t last_Capture_delta() const override;
  bool Stopped_after_error() const override;
  void Mark_stopped_after_error() override;

  // Hands back the wrapped channel for callers that need more than the camera interface offers.
  cls_Capture_HDMI& channel() const { return channel_; }

 private:
  // A reference that is not owned, so the channel must outlive this object.
  cls_Capture_HDMI& channel_;
};

}  // namespace runora
