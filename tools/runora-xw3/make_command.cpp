// make: a recording of synthetic moving frames, written through the same steps as a heat:
// initiate, header, sizing, one append run, counting close.
#include <iostream>

#include "capture/heat_frames.h"
#include "recording/synthetic_frames.h"
#include "timing/display_mill_time.h"
#include "tool_status.h"

namespace runora::xw3tool {

namespace {

// The heat starts this long before the first frame, so frames carry plausible running times.
constexpr std::int32_t kStartBeforeFirstFrame = 25'000;
// The first frame's running-clock mill and its local time of day in milliseconds: 14 * 3'600'000 =
// 50'400'000, which is 14:00:00.
constexpr std::int32_t kFirstFrameMill = 1'000'000;
constexpr std::int32_t kFirstFrameLocal = 14 * 3'600'000;

// Splits "WxH" at the first 'x' and bounds each side to 16..8192: "1280x720" gives 1280 and 720,
// while "720" or "8x8" fail; width and height are written only on success.
bool parse_size(const std::string& text, std::int32_t& width, std::int32_t& height) {
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  const auto w = parse_number(std::string_view(text).substr(0, x), 16, 8192);
  const auto h = parse_number(std::string_view(text).substr(x + 1), 16, 8192);
  if (!w || !h) return false;
  width = *w;
  height = *h;
  return true;
}

}  // namespace

int command_make(const std::vector<std::string>& args) {
  if (args.empty()) return usage_error("make takes OUT.xw3 --frames N");
  const std::string& path = args[0];
  std::optional<std::int32_t> frames;
  // Without options the frames are 720x576, progressive, at 50 fps.
  SyntheticFrameFormat format{720, 576, false};
  std::int32_t fps = 50;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool has_value = i + 1 < args.size();
    if (a == "--frames" && has_value) {
      frames = parse_number(args[++i], 3, 32767);
      if (!frames) return usage_error("--frames takes 3 to 32767 (runs of 2 frames or fewer are not counted)");
    } else if (a == "--size" && has_value) {
      if (!parse_size(args[++i], format.width, format.height)) return usage_error("--size takes WxH, 16 to 8192 each");
    } else if (a == "--fps" && has_value) {
      const auto f = parse_number(args[++i], 1, 1000);
      if (!f) return usage_error("--fps takes 1 to 1000");
      fps = *f;
    } else if (a == "--interlaced") {
      format.interlaced = true;
    } else {
      return usage_error("make: unknown or incomplete option \"" + a + "\"");
    }
  }
  if (!frames) return usage_error("make needs --frames N");

  FailureCounter failures;
  cls_VideoFile_handler recording;
  // The file name, cropped size and interlacing are set on the handler before Initiate_XW3_File
  // creates the file.
  recording.File_name(path);
  recording.Cropped_X(format.width);
  recording.Cropped_Y(format.height);
  recording.RGB_interlaced(format.interlaced);
  try {
    recording.Initiate_XW3_File(path);
  } catch (const std::exception& e) {
    std::cerr << "runora-xw3: cannot create " << path << ": " << e.what() << "\n";
    return kFileRefused;
  }
  recording.Running_Fps(static_cast<std::int16_t>(fps));
  recording.Runo_event("Synthetic event");
  recording.Runo_Heat_ID("1");
  recording.Runo_Heat_Name("Synthetic heat");
  for (std::int16_t box = 1; box <= 6; ++box) recording.Runo_Dog_name(box, "Dog " + std::to_string(box));
  // The heat start lies 25 s before the first frame: 1'000'000 - 25'000 = 975'000 mill, and
  // 50'400'000 - 25'000 = 50'375'000 local, which is 13:59:35.
  recording.Runo_start_PC_mill(kFirstFrameMill - kStartBeforeFirstFrame);
  recording.Runo_heat_start_local(kFirstFrameLocal - kStartBeforeFirstFrame);
  recording.Runo_start_DateTime("synthetic start " + Display_Mill_Time(kFirstFrameLocal - kStartBeforeFirstFrame, false));
  // The header is written and the file closed before any frame is appended; Append_Heat_Window
  // then adds the frames as one run.
  recording.Write_XML_Header();
  recording.Close_File();

  // The heat frame window is shared global state: it is cleared before filling so that no earlier
  // frames are appended, and cleared afterwards so later users do not see the synthetic frames.
  HeatFrames& window = g_Heat_frames();
  window.clear();
  add_synthetic_frames(window, format, *frames, fps, kFirstFrameMill, kFirstFrameLocal);
  recording.Append_Heat_Window();
  window.clear();
  // A failure counted at any step refuses the result even though the append ran.
  if (failures.count() > 0) return kFileRefused;
  std::cerr << "runora-xw3: " << path << ": " << *frames << " frames of " << format.width << "x" << format.height
            << (format.interlaced ? " interlaced" : "") << ", data area " << recording.Rounded_Compressed_Size()
            << " bytes\n";
  return kSuccess;
}

}  // namespace runora::xw3tool
