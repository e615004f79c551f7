// The capture channel's side of the heat frame store: copying the working picture of the frame
// being handled into g_Heat_frames, and the counters the owner reads while appending.
#include <exception>
#include <memory>
#include <source_location>

#include "capture/capture_hdmi.h"
#include "capture/empty_collection.h"
#include "capture/heat_frames.h"
#include "capture/videobuff_rgb.h"
#include "infra/error_handler.h"
#include "infra/error_locations.h"
#include "infra/failure.h"
#include "infra/trace.h"

namespace runora {
namespace {


}  // namespace

void cls_Capture_HDMI::Store_HDMI_Buffer() {
  if (m_HDMI_events == 0) {
    Trace_Text("m_HDMI_events = 0");
    return;
  }
  ++m_num_Buffers_stored;
  ++m_Highest_Video_object;
  if (m_Highest_Video_object <= m_MaxFrames || m_Post_linear) {
    auto frame = std::make_unique<CVideobuff_RGB>();
    // Sizes the frame to the working picture's image (stride x crop height) and copies it.
    frame->FillData_RGB(m_Crop_DIB);
    frame->PutTimestamp(m_last_Capture_mill, m_last_Capture_local, m_last_Capture_delta);
    g_Heat_frames().add(std::move(frame));
  }
}

void cls_Capture_HDMI::Post_linear(bool linear) {
  try {
    Trace_Items("Post_linear ", linear);
    m_Post_linear = linear;
  } catch (const std::exception& e) {
    report_failure(kCls_Capture, "Post_Linear", e);
  }
}

void cls_Capture_HDMI::MaxFrames(std::int32_t frames) {
  try {
    Trace_Items("*cls_Capture MaxFrames, index = ", 0, " ID_string = ", "", " Maxframes = ", frames);
    if (frames < 0) {
      throw Failure(failure_number::invalid_argument, "A frame ring cannot hold " + std::to_string(frames) + " frames");
    }
    m_Highest_Video_object = 0;
    m_MaxFrames = frames;
    // No ring is kept: up to MaxFrames frames are appended like a linear window, so there is no
    // area to reserve.
    m_Buffer_Filled = false;
    m_num_Buffers_stored = 0;
  } catch (const std::exception& e) {
    m_Stopped_after_error = true;
    report_failure(kCls_Capture, "maxframes", e);
  }
}

std::int32_t cls_Capture_HDMI::Buff_Num() {
  try {
    return g_Heat_frames().count();
  } catch (const std::exception& e) {
    report_failure(kCls_Capture, "Buff_num", e);
    return 0;
  }
}

std::int32_t cls_Capture_HDMI::Effective_Video_Object(std::int32_t position) const { return position; }

void cls_Capture_HDMI::Clear_Collections() {
  if (!Empty_Collection(g_Heat_frames())) m_Stopped_after_error = true;
  m_num_Buffers_stored = 0;
  m_Buffer_Filled = false;
}

void cls_Capture_HDMI::Clear_Buffers() {
  m_num_Buffers_stored = 0;
  Trace_Text("*Clear_Linear_Buffer");
  g_Heat_frames().clear();
}

}  // namespace runora
