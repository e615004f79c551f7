// results and click: the heat's ranked result, and setting a box time as a review click does.
#include <filesystem>
#include <iostream>

#include <pugixml.hpp>

#include "platform/clock.h"
#include "results_out/heat_result.h"
#include "timing/box_times.h"
#include "timing/display_mill_time.h"
#include "timing/frame_elapsed.h"
#include "timing/ranked_result.h"
#include "timing/slider_positions.h"
#include "tool_status.h"

namespace runora::xw3tool {

int command_results(const std::vector<std::string>& args) {
  // The argument rules match those of event: FILE, plus an optional --json or --csv.
  if (args.empty() || args.size() > 2) return usage_error("results takes one FILE and --json or --csv");
  std::string form = "text";
  if (args.size() == 2) {
    if (args[1] == "--json") form = "json";
    else if (args[1] == "--csv") form = "csv";
    else return usage_error("results: unknown option \"" + args[1] + "\"");
  }
  FailureCounter failures;
  cls_VideoFile_handler recording;
  if (!open_recording(recording, args[0])) return kFileRefused;
  // The box delay stored with the heat: the results show what the track showed.
  Compensations stored;
  // Only the box delay is filled in; every other compensation keeps its default value.
  stored.box_delay = stored_box_delay(recording.Header());
  if (form == "text") {
    for (const RankedResultRow& row : ranked_result_rows(recording.Header(), stored))
      std::cout << row.rank_text << '\t' << row.box << '\t' << row.dog << '\t' << row.time_text << '\t'
                << row.split_text << '\n';
  } else {
    // Only the file name goes into the result, not the folder. For example "/data/h3.xw3" becomes
    // "h3.xw3".
    print_heat_result(heat_result(recording.Header(), stored, std::filesystem::path(args[0]).filename().string()),
                      form == "json");
  }
  return failures.count() > 0 ? kFileRefused : kSuccess;
}

int command_click(const std::vector<std::string>& args) {
  // The box must be 1 to 6 and the position 1 to 65534, checked before the file is opened. The
  // options after them may come in any order.
  if (args.size() < 3) return usage_error("click takes FILE BOX POSITION");
  const auto box = parse_number(args[1], 1, 6);
  if (!box) return usage_error("BOX must be 1 to 6");
  const auto position = parse_number(args[2], 1, 65534);
  if (!position) return usage_error("POSITION must be a slider position from 1");
  bool split = false;
  bool plus_hundredth = false;
  ClickArming arming;
  for (std::size_t i = 3; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--split") {
      split = true;
    } else if (a == "--plus-hundredth") {
      plus_hundredth = true;
    } else if (a == "--dead-heat") {
      arming.dead_heat = true;
    } else if (a == "--no-time" && i + 1 < args.size()) {
      const std::string& kind = args[++i];
      arming.no_time = true;
      if (kind == "DSQ") {
        arming.no_time_kind = NoTimeKind::Disqualified;
      } else if (kind == "DNF") {
        arming.no_time_kind = NoTimeKind::DidNotFinish;
      } else if (kind == "NoRnk") {
        arming.no_time_kind = NoTimeKind::NoRank;
      } else {
        return usage_error("--no-time takes DSQ, DNF or NoRnk");
      }
    } else {
      return usage_error("click: unknown or incomplete option \"" + a + "\"");
    }
  }

  FailureCounter failures;
  cls_VideoFile_handler recording;
  if (!open_recording(recording, args[0])) return kFileRefused;
  // A read-only file is refused before anything in it is changed.
  if (recording.Read_only()) {
    std::cerr << "File is read only!\n";
    return kFileRefused;
  }
  // The slider positions of the review window: the same picture at the same position.
  const bool by_fields = slider_counts_fields(recording.Measured_fps(), recording.RGB_interlaced());
  // The highest valid position depends on the frame count and on whether the slider steps by
  // fields.
  const std::int32_t positions = slider_positions(recording.Num_Frames(), by_fields);
  if (*position > positions) {
    std::cerr << "runora-xw3: position " << *position << " is beyond the recording's " << positions
              << (by_fields ? " fields\n" : " frames\n");
    return kFileRefused;
  }
  // A slider position is mapped to its frame, and to whether the picture shown is that frame's
  // second field.
  const SliderPicture shown = picture_at_position(*position, by_fields);
  const std::int32_t frame = shown.frame;
  // The frame's record is read first, so that the timestamp below belongs to this frame; a bad
  // record refuses the click.
  recording.Read_RGB_sample(frame, false);
  if (recording.Record_Error()) {
    std::cerr << "runora-xw3: frame " << frame << " has no valid record\n";
    return kFileRefused;
  }
  // The elapsed milliseconds come from the frame's timestamp and the heat's start time, adjusted
  // for the second field and for the stored goal compensation.
  const std::int32_t elapsed =
      frame_elapsed_mill(recording.Timestamp_long(), recording.Runo_start_PC_mill(), shown.second_field,
                         goal_compensation_mill(recording.Runo_Goal_compensation()));
  const std::int32_t time = box_click_time(elapsed, plus_hundredth);
  // Set_Time changes the header in memory, stamped with the current timeGetTime value, and
  // Write_XML_Header saves it. If either step fails, the file is refused.
  if (!Set_Time(recording.Header(), static_cast<std::int16_t>(*box), time, split, static_cast<std::int16_t>(*position),
                timeGetTime(), arming) ||
      !recording.Write_XML_Header()) {
    return kFileRefused;
  }
  // Standard output gets the time that was set, in display form.
  std::cout << Display_Mill_Time(time, true) << '\n';
  return failures.count() > 0 ? kFileRefused : kSuccess;
}

}  // namespace runora::xw3tool
