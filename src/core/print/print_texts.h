#pragma once
// The fixed texts and small rules every print command shares: the "Printed by" line, the sheet's
// heading lines, the progress captions, the archive file beside a recording and which printer
// settings a chosen printer takes over.
#include <cstdint>
#include <string>

namespace runora {

// "Printed by <program> version <version> at: <date and time>" (the results window's Label_printed
// and the start of the sheet's last line).
std::string printed_by_text(const std::string& program, const std::string& version, const std::string& date_time);
// The sheet's last line: the printed-by text, " printer: " and the printer's name.
std::string sheet_footer_text(const std::string& printed_by, const std::string& printer_name);
// "Heat: <number> <name> at: <start date and time>"
std::string sheet_heat_line(const std::string& heat_number, const std::string& heat_name, const std::string& started);
// "Box delay = 250 ms"
std::string sheet_box_delay_text(std::int32_t box_delay);
// "File name: " and the file name without its folder.
std::string sheet_file_name_text(const std::string& path);
// "Elapsed time : " and the frame display's time label.
std::string sheet_elapsed_text(const std::string& elapsed_label);

// Progress captions: the action, a line break and the printer's name.
std::string progress_caption(const std::string& action, const std::string& printer_name);
inline constexpr const char* kPrintingFrameOn = "Printing frame on";
inline constexpr const char* kPrintingResultsOn = "Printing results on";
inline constexpr const char* kPrintingFormOn = "Printing form, on";
inline constexpr const char* kPrintingSpeakerCardOn = "Printing spkr card on";

// The archive copy of a recording's sheet: the recording's path with ".pdf" in place of its
// extension ("heat 3.xw3" -> "heat 3.pdf"); empty for an empty path.
std::string sheet_pdf_path(const std::string& recording_path);

// A PDF "printer" has no paper bins: the dialog's bin is not taken over for it.
bool printer_takes_paper_bin(const std::string& printer_name);

// Set_Percent applies a value only inside the bar's range.
constexpr bool percent_in_range(std::int16_t value, int minimum, int maximum) {
  return value >= minimum && value <= maximum;
}

// Frm_progress on resize, in pixels of a window `width` wide: the bar 70 % of the width, its left
// edge a third of the rest from the left; the caption field 20 twips from the left and 40 twips
// narrower than the window.
struct ProgressGeometry {
  int bar_left = 0;
  int bar_width = 0;
  int caption_left = 0;
  int caption_width = 0;
};
ProgressGeometry progress_window_geometry(int width);

}  // namespace runora
