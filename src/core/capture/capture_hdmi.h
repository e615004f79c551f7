#pragma once
// cls_Capture_HDMI: one camera as the rest of the program sees it. It owns its capture component,
// restores the saved video source, starts and stops capture, and for every frame takes the arrival
// time stamps, keeps the running frame rate, crops the centre of the frame into its working picture
// and tells the owner (HDMIreceived). On request it paints the working picture into a picture box,
// draws the running arm and stores the frame into the heat window (g_Heat_frames).
//
// Everything runs on the user-interface thread: the component delivers frames there, one at a time.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "capture/capture_component.h"
#include "capture/capture_stamp_rule.h"
#include "capture/dib_section.h"
#include "capture/picture_box_target.h"

namespace runora {

class cls_Capture_HDMI {
 public:
  // Takes ownership of the component and registers the channel as its frame sink.
  explicit cls_Capture_HDMI(std::unique_ptr<CaptureComponent> component);
  // Stops capture, empties the heat window and unregisters from the component.
  ~cls_Capture_HDMI();
  cls_Capture_HDMI(const cls_Capture_HDMI&) = delete;
  cls_Capture_HDMI& operator=(const cls_Capture_HDMI&) = delete;

  // ---- owner hooks ---------------------------------------------------------------------------
  // Raised once per processed frame, after the working picture holds it. Not raised once the
  // channel is stopped after an error, nor for a frame whose handling failed.
  void set_HDMIreceived(std::function<void()> handler) { m_HDMIreceived = std::move(handler); }
  // The owner's "stop all cameras", run when a frame cannot be cropped; the channel is stopped
  // after an error once it has run. Without one the channel stops its own capture.
  void set_emergency_stop(std::function<void()> stop_all_cams) { m_Emergency_stop = std::move(stop_all_cams); }
  // Whether the source selection's "Limit capture to 25 fps" box is ticked, asked by the restore.
  // Without one the box counts as ticked, as it is when the selection window is created.
  void set_limit_fps_query(std::function<bool()> checked) { m_Check_limit_fps = std::move(checked); }

  // ---- stopped after an error ---------------------------------------------------------------
  // Capture was stopped after a failure in the frame path or in the board's input handling: frame
  // events are ignored from then on, for the rest of this channel's life (the program's run).
  bool Stopped_after_error() const { return m_Stopped_after_error; }
  void Mark_stopped_after_error() { m_Stopped_after_error = true; }

  // ---- source --------------------------------------------------------------------------------
  bool SourcePropFound() const { return m_SourcePropFound; }
  // Finds the source saved in the settings ("capturesettings": "friendlyname", "videoproperty")
  // among "video:1".."video:10" and configures it. False (after the message) when it is not found.
  bool Set_Source_from_Saved();
  const std::string& Current_FriendlyName() const { return m_Current_FriendlyName; }
  const std::string& Current_PropertyString() const { return m_Current_PropertyString; }
  const std::string& MaxInterval() const { return m_MaxInterval; }
  const std::string& MinInterval() const { return m_MinInterval; }
  CaptureComponent& component() { return *oCapture; }

  // ---- capture -------------------------------------------------------------------------------
  // Sets the crop size and makes the working picture that size.
  void set_HDMI_Crop(std::int16_t width, std::int16_t height);
  void Do_CROP(bool crop) { m_Do_CROP = crop; }
  bool Do_CROP() const { return m_Do_CROP; }
  // Starts capture; a failure shows "*Capture_run error at line ..." and nothing is undone.
  void Capture_Run();
  // Stops a running capture; on a stopped channel only traces. A failing component call
  // propagates to the caller.
  void Stop_Capture();

  // The component's frame event: time stamps, rate, crop, HDMIreceived. The frame's stamp is the
  // device's own when it can be believed, else its arrival (CaptureStampRule).
  void OnRGBEvent(const FrameView& frame);

  // ---- drawing -------------------------------------------------------------------------------
  // Paints the working picture stretched over the whole box.
  void Draw_Cropped_DIB(PictureBoxTarget& box);
  // Clears the box and draws the running arm in colour (0x00BBGGRR, red in the lowest byte).
  void Draw_Running_Arm_2(PictureBoxTarget& box, std::uint32_t colour);

  // ---- heat frame store ----------------------------------------------------------------------
  // Copies the working picture with the frame's three time stamps into g_Heat_frames.
  void Store_HDMI_Buffer();
  void Post_linear(bool linear);
  bool Post_linear() const { return m_Post_linear; }
  void MaxFrames(std::int32_t frames);
  std::int32_t MaxFrames() const { return m_MaxFrames; }
  std::int32_t Buff_Num();
  std::int32_t Effective_Video_Object(std::int32_t position) const;
  void Clear_Collections();
  void Clear_Buffers();
  std::int32_t Highest_Video_object() const { return m_Highest_Video_object; }
  std::int32_t num_Buffers_stored() const { return m_num_Buffers_stored; }
  bool Buffer_Filled() const { return m_Buffer_Filled; }

  // ---- measurements --------------------------------------------------------------------------
  std::int16_t Running_Fps() const;
  std::int32_t HDMI_10_mill() const;
  std::int32_t last_Capture_mill() const { return m_last_Capture_mill; }
  std::int32_t last_Capture_local() const { return m_last_Capture_local; }
  // The spacing to the previous frame, 0 when below 0 or above 10000 ms.
  std::int32_t last_Capture_delta() const;
  // The same spacing unclamped, as stored frames carry it.
  std::int32_t last_Capture_delta_raw() const { return m_last_Capture_delta; }
  std::string HDMI_Sample_Dimensions() const;
  // Where this run's time stamps come from, and the frames skipped for their stamps.
  const CaptureStampRule& stamp_rule() const { return m_Stamp_rule; }

  // ---- diagnostics ---------------------------------------------------------------------------
  std::int32_t HDMI_events() const { return m_HDMI_events; }
  bool Running() const { return m_is_Running; }
  const std::uint8_t* Get_last_Buffaddr() const { return m_last_Buffaddr; }
  std::int64_t Get_last_Buffsize() const { return m_last_Buffsize; }
  std::int32_t RGB_width() const { return m_Crop_width; }
  std::int32_t RGB_height() const { return m_Crop_height; }
  std::int32_t Video_Buff_len() const { return m_Frame_bytes; }
  const std::string& Last_Error() const { return m_LastError; }
  float Arm_step() const { return m_Arm_step; }
  std::int32_t Video_width() const { return m_Video_width; }
  std::int32_t Video_height() const { return m_Video_height; }
  // The working picture: the cropped current frame.
  const cDIBSection& Crop_DIB() const { return m_Crop_DIB; }

 private:
  void read_video_format(std::int32_t width, std::int32_t height);
  bool Crop_RGB_picture(const FrameView& frame);
  void emergency_stop();
  void advise();

  std::unique_ptr<CaptureComponent> oCapture;
  int m_Advise_cookie = 0;
  std::string m_LastError;
  bool m_is_Running = false;
  bool m_Stopped_after_error = false;
  bool m_SourcePropFound = false;
  std::string m_Current_FriendlyName;
  std::string m_Current_PropertyString;
  std::string m_MaxInterval;
  std::string m_MinInterval;

  std::int32_t m_HDMI_events = 0;
  std::int32_t m_Fps_count = 0;
  std::int32_t m_Fps_mark = 0;
  float m_Running_fps = 0.0f;
  std::int32_t m_Frame21_mill = 0;
  std::int32_t m_Frame31_mill = 0;
  std::int32_t m_Frame131_mill = 0;
  float m_Arm_step = 0.0f;
  std::int32_t m_last_Capture_mill = 0;
  std::int32_t m_last_Capture_local = 0;
  std::int32_t m_Prev_mill = 0;
  std::int32_t m_last_Capture_delta = 0;
  CaptureStampRule m_Stamp_rule;
  const std::uint8_t* m_last_Buffaddr = nullptr;
  std::int64_t m_last_Buffsize = 0;

  bool m_Header_read = false;
  std::optional<VideoFormat> m_Video_format;
  std::int32_t m_Video_width = 0;
  std::int32_t m_Video_height = 0;

  bool m_Do_CROP = false;
  std::int32_t m_Crop_width = 0;
  std::int32_t m_Crop_height = 0;
  cDIBSection m_Crop_DIB;
  std::int32_t m_Frame_bytes = 0;

  std::int32_t m_MaxFrames = 0;
  bool m_Post_linear = false;
  std::int32_t m_Highest_Video_object = 0;
  std::int32_t m_num_Buffers_stored = 0;
  bool m_Buffer_Filled = false;

  std::function<void()> m_HDMIreceived;
  std::function<void()> m_Emergency_stop;
  std::function<bool()> m_Check_limit_fps;
};

}  // namespace runora
