/*
 * Builds the print commands' fixed texts by plain string joining, the PDF path beside a recording,
 * the paper-bin rule for a chosen printer and the progress window's pixel layout; every function
 * stands alone and none keeps state.
 */
#include "print/print_texts.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

namespace runora {
namespace {

// Converts the progress window's twip offsets to pixels: 20 twips round to 1 pixel and 40 twips to
// 3.
constexpr double kTwipsPerPixel = 15.0;

}  // namespace

std::string printed_by_text(const std::string& program, const std::string& version, const std::string& date_time) {
  return "Printed by " + program + " version " + version + " at: " + date_time;
}

std::string sheet_footer_text(const std::string& printed_by, const std::string& printer_name) {
  return printed_by + " printer: " + printer_name;
}

std::string sheet_heat_line(const std::string& heat_number, const std::string& heat_name, const std::string& started) {
  return "Heat: " + heat_number + " " + heat_name + " at: " + started;
}

std::string sheet_box_delay_text(std::int32_t box_delay) { return "Box delay = " + std::to_string(box_delay) + " ms"; }

std::string sheet_file_name_text(const std::string& path) {
  return "File name: " + std::filesystem::path(path).filename().string();
}

std::string sheet_elapsed_text(const std::string& elapsed_label) { return "Elapsed time : " + elapsed_label; }

std::string progress_caption(const std::string& action, const std::string& printer_name) {
  return action + "\n" + printer_name;
}

std::string sheet_pdf_path(const std::string& recording_path) {
  if (recording_path.empty()) return {};
  std::filesystem::path p(recording_path);
  // replace_extension keeps the folder and adds ".pdf" when the recording has no extension.
  p.replace_extension(".pdf");
  return p.string();
}

bool printer_takes_paper_bin(const std::string& printer_name) {
  std::string upper = printer_name;
  // Upper-casing makes "pdf" or "Pdf" in the name match too; the cast to unsigned char keeps
  // toupper defined for bytes above 127.
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return upper.find("PDF") == std::string::npos;
}

ProgressGeometry progress_window_geometry(int width) {
  ProgressGeometry g;
  // Example: width 400 gives a bar 280 wide at left (400 − 280) / 3 = 40, the caption at 1 and 397
  // wide; the max keeps a window under 3 pixels wide at width 0.
  g.bar_width = static_cast<int>(std::lround(width * 0.7));
  g.bar_left = (width - g.bar_width) / 3;
  g.caption_left = static_cast<int>(std::lround(20 / kTwipsPerPixel));
  g.caption_width = std::max(0, width - static_cast<int>(std::lround(40 / kTwipsPerPixel)));
  return g;
}

}  // namespace runora
