#include "capture/capture_hdmi.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "capture/crop_geometry.h"
#include "capture/frame_buffer_pool.h"
#include "capture/heat_frames.h"
#include "capture/process_amt.h"
#include "capture/wu_lines.h"
#include "infra/error_handler.h"
#include "infra/error_locations.h"
#include "infra/failure.h"
#include "infra/settings_store.h"
#include "infra/trace.h"
#include "platform/clock.h"
#include "platform/do_sleep.h"
#include "platform/prompter.h"

namespace runora {
namespace {

constexpr std::int32_t kFramesPerRateBlock = 50;


}  // namespace

cls_Capture_HDMI::cls_Capture_HDMI(std::unique_ptr<CaptureComponent> component) : oCapture(std::move(component)) {
  Trace_Text("*Cls_Capture_HDMI Initialize ");
  if (!oCapture) throw Failure(failure_number::invalid_argument, "A capture channel needs a capture component");
  advise();
}

cls_Capture_HDMI::~cls_Capture_HDMI() {
  Trace_Text("*Cls_Capture_HDMI Terminate ");
  try {
    Stop_Capture();
  } catch (const std::exception& e) {
    Trace_Items("*cls_Capture Terminate, stop failed: ", e.what());
  }
  Clear_Buffers();
  Trace_Text("*cls_Capture,oCapture Unadvise");
  if (m_Advise_cookie != 0) {
    oCapture->unadvise(m_Advise_cookie);
    m_Advise_cookie = 0;
  }
  oCapture.reset();
}

void cls_Capture_HDMI::advise() {
  m_Advise_cookie = oCapture->advise([this](const FrameView& frame) { OnRGBEvent(frame); });
}

// ---- source ------------------------------------------------------------------------------------

bool cls_Capture_HDMI::Set_Source_from_Saved() {
  Trace_Text("*Set_Source_from_Saved, begin");
  bool found = false;
  try {
    std::string saved_name = read_setting("capturesettings", "friendlyname", "");
    std::string saved_prop = read_setting("capturesettings", "videoproperty", "-1");
    // Nothing was ever chosen on this machine: the first source is the default (real devices are
    // listed before the simulator), with its first format, and that choice is saved. The warning
    // below stays for a saved source that has gone.
    const bool nothing_saved = saved_name == "N/A";
    Trace_Items("*m_saved_Friendly_name = ", saved_name, " m_saved_Video_prop_num = ", saved_prop);
    for (int n = 1; n <= CaptureComponent::kMaxSources; ++n) {
      const bool opened = oCapture->open_source("video:" + std::to_string(n));
      m_LastError = oCapture->last_error();
      if (!opened) break;
      const std::string friendly = oCapture->get("sourceFriendlyName");
      oCapture->get("BuildNumber");
      if (nothing_saved) {
        saved_name = friendly;
        saved_prop = "0";
        write_setting("capturesettings", "friendlyname", saved_name);
        write_setting("capturesettings", "videoproperty", saved_prop);
        Trace_Items("*No saved video source: the default is ", friendly);
      }
      if (friendly != saved_name) continue;
      m_Current_FriendlyName = friendly;
      found = true;
      oCapture->set("GetIntervals", "0");
      m_MaxInterval = oCapture->get("MaxInterval");
      m_MinInterval = oCapture->get("MinInterval");
      if (!m_Check_limit_fps || m_Check_limit_fps()) oCapture->set("CaptureFps", "25");
      oCapture->set("SetFormat", saved_prop);
      m_Current_PropertyString = Process_AMT(oCapture->format_in_use());
      Trace_Items("*Sourcenum = ", n, " Property = ", m_Current_PropertyString);
      m_SourcePropFound = true;
      break;
    }
    Trace_Items("*Found_Friendly = ", found);
    if (!found) {
      prompter().message("Could not find the saved Video source! Please re-select Video source!");
      m_SourcePropFound = false;
      return false;
    }
    return true;
  } catch (const std::exception& e) {
    report_failure(Container{"Function", "cls_Capture_HDMI"}, "Set_Source_from_Saved", e);
    // A restore that broke off has not configured the source, whatever it had found by then.
    m_SourcePropFound = false;
    return false;
  }
}

// ---- capture -----------------------------------------------------------------------------------

void cls_Capture_HDMI::set_HDMI_Crop(std::int16_t width, std::int16_t height) {
  Trace_Items("*HDMI_Crop X,Y = ", width, ",", height);
  m_Crop_width = width;
  m_Crop_height = height;
  // A size the picture refuses leaves it empty; the first frame then stops capture.
  m_Crop_DIB.Create(width, height);
  m_Frame_bytes = static_cast<std::int32_t>(width) * static_cast<std::int32_t>(height) * 3;
}

void cls_Capture_HDMI::Capture_Run() {
  Trace_Items("Capture_run begin ", "Post-hit_frames = ", 0, "Max_frames = ", m_MaxFrames);
  int step = 1;
  try {
    step = 2;
    run_pending_events();
    step = 3;
    Clear_Collections();
    step = 4;
    m_HDMI_events = 0;
    m_Fps_count = 0;
    m_Arm_step = 0.0f;
    m_Highest_Video_object = 0;
    m_Stamp_rule.new_run();
    step = 5;
    m_is_Running = true;
    step = 6;
    if (m_Advise_cookie == 0) advise();
    step = 7;
    m_LastError = oCapture->last_error();
    // Only the crop window is converted when the source can do so.
    oCapture->crop_frames_to(m_Do_CROP ? m_Crop_width : 0, m_Do_CROP ? m_Crop_height : 0);
    oCapture->run();
    m_LastError = oCapture->last_error();
    step = 8;
    Trace_Text("*Capture_Run end ");
  } catch (const std::exception& e) {
    prompter().message("*Capture_run error at line " + std::to_string(step) + "\r\nDescription = " +
                       failure_of(e).description + "\r\n Last_error: " + m_LastError);
  }
}

void cls_Capture_HDMI::Stop_Capture() {
  if (m_is_Running) {
    Trace_Items(" *cls_capture Stop, object =  ", 0, " ", 0);
    oCapture->stop();
    m_is_Running = false;
    // No heat window comes before the camera runs again (perhaps at another crop size): the
    // memory kept for one goes back to the system.
    FrameBufferPool::instance().release_all();
  } else {
    Trace_Text(" *cls_capture m_is_Running = False  ID = ");
  }
}

void cls_Capture_HDMI::OnRGBEvent(const FrameView& frame) {
  m_last_Buffaddr = frame.pixels;
  m_last_Buffsize = static_cast<std::int64_t>(frame.size_bytes());

  const std::int32_t now = timeGetTime();
  const StampSource source_before = m_Stamp_rule.source();
  const CaptureStampRule::Decision stamp = m_Stamp_rule.decide(frame.stamp, now);
  if (m_Stamp_rule.source() != source_before) Trace_Items("*", m_Stamp_rule.source_text());
  if (!stamp.keep) {
    Trace_Items("*cls_Capture_HDMI frame skipped: ", m_Stamp_rule.reason());
    return;
  }
  const std::int32_t stamp_mill = stamp.capture_mill;
  m_last_Capture_mill = stamp_mill;
  m_last_Capture_local = local_mill_of_day_at(stamp_mill, now);
  m_last_Capture_delta = mill_diff(stamp_mill, m_Prev_mill);
  m_Prev_mill = stamp_mill;

  if (m_HDMI_events < std::numeric_limits<std::int32_t>::max()) ++m_HDMI_events;
  ++m_Fps_count;

  if (m_Fps_count >= kFramesPerRateBlock) {
    // On the frames' own stamps: the rate is the camera's, not the window's.
    const std::int32_t t = stamp_mill;
    const std::int32_t block_mill = mill_diff(t, m_Fps_mark);
    if (block_mill > 0) {
      m_Running_fps = static_cast<float>(round_to_even(50000.0 / static_cast<double>(block_mill)));
      m_Fps_mark = t;
      m_Fps_count = 0;
    } else if (block_mill < 0) {
      // The mark lies ahead of the timer (its first reading after creation is 0, and the timer
      // runs negative for half of its wrap). Waiting for the timer to pass it would keep the rate
      // at its old value for weeks, so the block starts again here.
      m_Fps_mark = t;
      m_Fps_count = 0;
    }
  }

  if (m_HDMI_events == 21) m_Frame21_mill = stamp_mill;
  if (m_HDMI_events == 31) m_Frame31_mill = stamp_mill;
  if (m_HDMI_events == 131) m_Frame131_mill = stamp_mill;

  m_Arm_step += 1.0f;
  if (m_Arm_step > 100.0f) m_Arm_step = 1.0f;

  // The format is read at the first frame; a frame of another size (the source changed its format)
  // is read again, so the crop never works with a size the buffer does not have.
  const bool cropped_by_source = frame.source_width > 0 && frame.source_height > 0;
  const std::int32_t source_width = cropped_by_source ? frame.source_width : frame.width;
  const std::int32_t source_height = cropped_by_source ? frame.source_height : frame.height;
  if (!m_Header_read || source_width != m_Video_width || source_height != m_Video_height) {
    read_video_format(source_width, source_height);
  }

  if (m_Do_CROP && !Crop_RGB_picture(frame)) return;
  if (m_Stopped_after_error) return;
  if (m_HDMIreceived) m_HDMIreceived();
}

void cls_Capture_HDMI::read_video_format(std::int32_t width, std::int32_t height) {
  m_Video_format = oCapture->format_in_use();
  m_Video_width = width;
  m_Video_height = height;
  m_Header_read = true;
}

bool cls_Capture_HDMI::Crop_RGB_picture(const FrameView& frame) {
  try {
    // A frame the source cropped already is the centre of the picture: its own centre is the window.
    const CropWindow window = centred_crop(frame.width, frame.height, m_Crop_width, m_Crop_height);
    if (m_Crop_DIB.Width() != m_Crop_width || m_Crop_DIB.Height() != m_Crop_height) {
      m_Crop_DIB.Create(m_Crop_width, m_Crop_height);
    }
    if (copy_centred_crop(frame, window, m_Crop_DIB)) return true;
  } catch (const std::exception& e) {
    report_failure(kCls_Capture_HDMI, "Crop_RGB_picture", e);
  }
  emergency_stop();
  return false;
}

void cls_Capture_HDMI::emergency_stop() {
  Trace_Text("*cls_Capture_HDMI emergency stop: the frame could not be cropped");
  try {
    if (m_Emergency_stop) {
      m_Emergency_stop();
    } else {
      Stop_Capture();
    }
  } catch (const std::exception& e) {
    Trace_Items("*cls_Capture_HDMI emergency stop failed: ", e.what());
  }
  m_Stopped_after_error = true;
}

// ---- drawing -----------------------------------------------------------------------------------

void cls_Capture_HDMI::Draw_Cropped_DIB(PictureBoxTarget& box) {
  cDIBSection& surface = box.surface();
  if (!surface.empty() && !m_Crop_DIB.empty()) {
    m_Crop_DIB.DIB_DrawDib2(surface, 0, 0, m_Crop_DIB.Width(), m_Crop_DIB.Height());
  }
  box.Refresh();
}

void cls_Capture_HDMI::Draw_Running_Arm_2(PictureBoxTarget& box, std::uint32_t colour) {
  try {
    box.Cls();
    cDIBSection& surface = box.surface();
    if (!surface.empty()) {
      const double angle = (static_cast<double>(m_Arm_step) / 100.0 * 2.0) * 3.14159 - 1.570795;
      const std::int32_t cx = surface.Width() / 2;
      const std::int32_t cy = surface.Height() / 2;
      const double pen = std::min(round_to_even(static_cast<double>(surface.Width()) / 8.0), 4.0);
      const auto end_x = round_to_even(cx + cx * std::cos(angle));
      const auto end_y = round_to_even(cy + cy * std::sin(angle));
      // A pen is at least one pixel wide.
      WuLines::draw_line(surface, LinePoint{static_cast<std::int16_t>(end_x), static_cast<std::int16_t>(end_y)},
                         LinePoint{static_cast<std::int16_t>(cx), static_cast<std::int16_t>(cy)},
                         bgr_from_colour(colour), static_cast<std::int16_t>(std::max(pen, 1.0)));
    }
    box.Refresh();
  } catch (const std::exception& e) {
    report_failure_at("Draw_running_arm_2 of CLS_CAPTURE", e);
  }
}

// ---- measurements ------------------------------------------------------------------------------

std::int16_t cls_Capture_HDMI::Running_Fps() const {
  const double fps = round_to_even(static_cast<double>(m_Running_fps));
  return static_cast<std::int16_t>(std::clamp(fps, -32768.0, 32767.0));
}

std::int32_t cls_Capture_HDMI::HDMI_10_mill() const { return mill_diff(m_Frame31_mill, m_Frame21_mill); }

std::int32_t cls_Capture_HDMI::last_Capture_delta() const {
  if (m_last_Capture_delta < 0 || m_last_Capture_delta > 10000) return 0;
  return m_last_Capture_delta;
}

std::string cls_Capture_HDMI::HDMI_Sample_Dimensions() const {
  return std::to_string(m_Video_width) + "*" + std::to_string(m_Video_height);
}

}  // namespace runora
