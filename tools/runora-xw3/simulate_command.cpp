// simulate: records one heat of the track simulator as the track would (start switch, heat window
// from the capture contact, append, close), then prints each box's true goal time.
#include "simulate_command.h"

#include <QCoreApplication>
#include <iostream>

#include "sim/simulated_heat_recorder.h"
#include "timing/row_time.h"
#include "tool_status.h"

namespace runora::xw3tool {
namespace {

// The text is split at the first separator, and both halves must be whole numbers from 16 to 8192.
// The outputs are written only when both parse, so on false they keep their old values. For
// example "640x480" gives 640 and 480, while "640" or "640x" gives false.
bool parse_pair(std::string_view text, char separator, std::int32_t& first, std::int32_t& second) {
  const auto at = text.find(separator);
  if (at == std::string_view::npos) return false;
  const auto a = parse_number(text.substr(0, at), 16, 8192);
  const auto b = parse_number(text.substr(at + 1), 16, 8192);
  if (!a || !b) return false;
  first = *a;
  second = *b;
  return true;
}

// "WxH@FPS", optionally ending in "i"; the camera's format of that size and rate.
std::optional<SimFormat> parse_format(std::string_view text) {
  // For example "1920x1080@50i" gives 1920 by 1080 at rate "50". The trailing "i" is dropped and
  // never compared, so the listed format is found by width, height and rate alone, and that listed
  // entry is what is returned.
  const auto at = text.find('@');
  if (at == std::string_view::npos) return std::nullopt;
  std::int32_t width = 0;
  std::int32_t height = 0;
  if (!parse_pair(text.substr(0, at), 'x', width, height)) return std::nullopt;
  std::string_view rate = text.substr(at + 1);
  if (!rate.empty() && rate.back() == 'i') rate.remove_suffix(1);
  const auto fps = parse_number(rate, 1, 1000);
  if (!fps) return std::nullopt;
  for (const SimFormat& f : sim_camera_formats()) {
    if (f.width == width && f.height == height && f.fps == *fps) return f;
  }
  return std::nullopt;
}

// This builds the comma-separated list of every simulator camera format, used in the --format
// usage message.
std::string format_choices() {
  std::string list;
  for (const SimFormat& f : sim_camera_formats()) list += (list.empty() ? "" : ", ") + f.text();
  return list;
}

// The simulated camera hands frames over through Qt's timer machinery; the recorder steps it by
// hand, but the objects want an application instance to exist.
QCoreApplication& core_application() {
  // Qt keeps referring to argc and argv, so they are statics that live as long as the application.
  // The function-local static constructs the application once, on the first call.
  static int argc = 1;
  static char name[] = "runora-xw3";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  return app;
}

}  // namespace

// FILE comes first, then the options in any order; a later repeat of an option overrides an
// earlier one.
int command_simulate(const std::vector<std::string>& args) {
  if (args.empty()) {
    return usage_error(
        "simulate takes OUT.xw3 [--format WxH@FPS] [--crop WxH] [--seed S] [--length M] [--picture track|clean] "
        "[--readout MS] [--lure]");
  }
  SimulatedHeatOptions options;
  options.path = args[0];
  // What a track camera shows unless the clean drawing is asked for.
  options.realism = SimRealism::track_camera();
  bool crop_given = false;
  // Given after --picture or before it, the rolling shutter and the lure apply to the picture chosen.
  std::optional<double> readout;
  bool lure = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    // An option that needs a value but stands last fails this check and lands in the
    // unknown-or-incomplete branch.
    const bool has_value = i + 1 < args.size();
    if (a == "--format" && has_value) {
      const std::optional<SimFormat> format = parse_format(args[++i]);
      if (!format) return usage_error("--format takes one of " + format_choices());
      options.format = *format;
    } else if (a == "--crop" && has_value) {
      if (!parse_pair(args[++i], 'x', options.crop_width, options.crop_height)) {
        return usage_error("--crop takes WxH, 16 to 4096 each");
      }
      crop_given = true;
    } else if (a == "--seed" && has_value) {
      // The seed is limited to the non-negative int32 range, so the cast to unsigned keeps its
      // value.
      const auto seed = parse_number(args[++i], 0, 2'147'483'647);
      if (!seed) return usage_error("--seed takes 0 to 2147483647");
      options.seed = static_cast<std::uint32_t>(*seed);
    } else if (a == "--length" && has_value) {
      const auto metres = parse_number(args[++i], RacePlan::kMinRaceLength_m, RacePlan::kMaxRaceLength_m);
      if (!metres) {
        return usage_error("--length takes " + std::to_string(RacePlan::kMinRaceLength_m) + " to " +
                           std::to_string(RacePlan::kMaxRaceLength_m) + " metres");
      }
      options.race_length_m = *metres;
    } else if (a == "--picture" && has_value) {
      const std::string& kind = args[++i];
      // Choosing a picture replaces the whole realism. Any --readout or --lure is therefore held
      // back and applied only after the loop.
      if (kind == "track") options.realism = SimRealism::track_camera();
      else if (kind == "clean") options.realism = SimRealism::clean();
      else return usage_error("--picture takes track or clean");
    } else if (a == "--readout" && has_value) {
      readout = readout_from_text(args[++i]);
      if (!readout) return usage_error("--readout takes 0 to 80 milliseconds, at most one decimal");
    } else if (a == "--lure") {
      lure = true;
    } else {
      return usage_error("simulate: unknown or incomplete option \"" + a + "\"");
    }
  }
  // Applying these after the loop keeps a later --picture from wiping them. The lure is OR-ed in,
  // so --lure can switch it on but never turns off a lure the chosen picture already has.
  if (readout) options.realism.readout_ms = *readout;
  options.realism.lure = options.realism.lure || lure;
  // parse_pair accepts sizes up to 8192, so this narrows a given crop to 4096. The default crop
  // below is not put through this check.
  if (options.crop_width > 4096 || options.crop_height > 4096) return usage_error("--crop takes WxH, 16 to 4096 each");
  // Without --crop, the width is at most 600 and the height is the full format height. For example
  // a 1920x1080 format gives a 600x1080 crop, and a 320x240 format gives 320x240.
  if (!crop_given) {
    options.crop_width = std::min(600, options.format.width);
    options.crop_height = options.format.height;
  }

  // The application must exist before the recorder creates its Qt objects.
  core_application();
  // The counter is installed before recording, so any error-handler report refuses the run even
  // when the recorder returns normally.
  FailureCounter failures;
  SimulatedHeatResult result;
  try {
    result = record_simulated_heat(options);
  } catch (const std::exception& e) {
    std::cerr << "runora-xw3: simulate: " << e.what() << "\n";
    return kFileRefused;
  }
  if (failures.count() > 0) return kFileRefused;
  // Each line is the box number counted from 1, a tab, then that box's true goal time in
  // milliseconds.
  for (std::size_t i = 0; i < result.true_goal_ms.size(); ++i) {
    std::cout << (i + 1) << '\t' << result.true_goal_ms[i] << '\n';
  }
  // The summary goes to standard error, so standard output holds only the box lines.
  std::cerr << "runora-xw3: " << options.path << ": " << result.frames_appended << " frames of "
            << options.crop_width << "x" << options.crop_height << " from " << options.format.text() << ", seed "
            << options.seed << "\n";
  return kSuccess;
}

}  // namespace runora::xw3tool
