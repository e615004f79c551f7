/*
 * Adapts the capture channel to the heat road's camera interface, and nearly every method forwards
 * to the channel unchanged. The constructor routes the channel's frame-received and emergency-stop
 * callbacks to this object's own handlers, and the destructor clears both again. The two drawing
 * calls wrap a picture box in a short-lived target so the channel can draw into the box's surface
 * and then repaint it.
 */
#include "main_window/heat/capture_hdmi_camera.h"

#include "capture/capture_hdmi.h"
#include "capture/dib_picture_box.h"
#include "capture/picture_box_target.h"

namespace runora {
namespace {

// A picture box of the main window as the channel draws into it.
class BoxTarget final : public PictureBoxTarget {
 public:
  // Holds the box by reference and lives only for one draw call, so it never outlives the box it
  // wraps.
  BoxTarget(DibPictureBox& box, std::uint32_t background) : box_(box), background_(background) {}
  cDIBSection& surface() override { return box_.surface(); }
  // Clears the whole surface to the background colour fixed at construction: 0x00FFFFFF for the
  // running arm, 0 for the cropped frame.
  void Cls() override { box_.surface().Fill_with_RGB(background_); }
  void Refresh() override { box_.update(); }

 private:
  DibPictureBox& box_;
  std::uint32_t background_;
};

}  // namespace

CaptureHdmiCamera::CaptureHdmiCamera(cls_Capture_HDMI& channel) : channel_(channel) {
  // The handler is looked up on every frame, so one set or replaced later still takes effect; with
  // none set the event is dropped.
  channel_.set_HDMIreceived([this] {
    if (HDMIreceived) HDMIreceived();
  });
  // With no emergency_stop handler set, the channel stops itself, so an emergency is never
  // ignored.
  channel_.set_emergency_stop([this] {
    if (emergency_stop) emergency_stop();
    else channel_.Stop_Capture();
  });
}

// Both lambdas capture this, and the channel outlives this object, so they must be cleared before
// it goes away.
CaptureHdmiCamera::~CaptureHdmiCamera() {
  channel_.set_HDMIreceived(nullptr);
  channel_.set_emergency_stop(nullptr);
}

bool CaptureHdmiCamera::SourcePropFound() const { return channel_.SourcePropFound(); }
bool CaptureHdmiCamera::Set_Source_from_Saved() { return channel_.Set_Source_from_Saved(); }
void CaptureHdmiCamera::set_HDMI_Crop(std::int16_t w, std::int16_t h) { channel_.set_HDMI_Crop(w, h); }
void CaptureHdmiCamera::MaxFrames(std::int32_t frames) { channel_.MaxFrames(frames); }
void CaptureHdmiCamera::Do_CROP(bool crop) { channel_.Do_CROP(crop); }
void CaptureHdmiCamera::Capture_Run() { channel_.Capture_Run(); }
void CaptureHdmiCamera::Stop_Capture() { channel_.Stop_Capture(); }
std::int16_t CaptureHdmiCamera::Running_Fps() const { return channel_.Running_Fps(); }
std::int32_t CaptureHdmiCamera::HDMI_10_mill() const { return channel_.HDMI_10_mill(); }
std::string CaptureHdmiCamera::Current_FriendlyName() const { return channel_.Current_FriendlyName(); }
std::string CaptureHdmiCamera::Current_PropertyString() const { return channel_.Current_PropertyString(); }
std::string CaptureHdmiCamera::HDMI_Sample_Dimensions() const { return channel_.HDMI_Sample_Dimensions(); }
void CaptureHdmiCamera::Post_linear(bool on) { channel_.Post_linear(on); }
void CaptureHdmiCamera::Store_HDMI_Buffer() { channel_.Store_HDMI_Buffer(); }
std::int32_t CaptureHdmiCamera::Buff_Num() { return channel_.Buff_Num(); }
std::int32_t CaptureHdmiCamera::Effective_Video_Object(std::int32_t i) const {
  return channel_.Effective_Video_Object(i);
}
void CaptureHdmiCamera::Draw_Running_Arm_2(DibPictureBox& box, std::uint32_t colour) {
  // The target exists only for this call, and the channel's Cls on it fills with 0x00FFFFFF.
  BoxTarget target(box, 0x00FFFFFFu);
  channel_.Draw_Running_Arm_2(target, colour);
}
void CaptureHdmiCamera::Draw_Cropped_DIB(DibPictureBox& box) {
  BoxTarget target(box, 0);
  channel_.Draw_Cropped_DIB(target);
}
std::int32_t CaptureHdmiCamera::last_Capture_mill() const { return channel_.last_Capture_mill(); }
std::int32_t CaptureHdmiCamera::last_Capture_delta() const { return channel_.last_Capture_delta(); }
bool CaptureHdmiCamera::Stopped_after_error() const { return channel_.Stopped_after_error(); }
void CaptureHdmiCamera::Mark_stopped_after_error() { channel_.Mark_stopped_after_error(); }

}  // namespace runora
