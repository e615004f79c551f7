#pragma once
// The photo-finish sheet (Print_Frame) as a layout: from the page and the heat's data to texts,
// pictures and lines in twips. No window and no printer is involved, so the same layout prints,
// writes a PDF and renders an image, and tests read it directly.
//
// From the top: the event name (Arial 36 bold, shrunk until it fits between the margins), the heat
// line, then either the frame under review with the elapsed-time line under it, or the heading
// "Goal photos" / "Split photos" with up to six thumbnails in two rows of three; the result table
// at 73 % of the page height; the file name at 90 %; a rule, the system's name and the
// printed-by line. The margin is a tenth of the page width.
//
// The frame and the thumbnails keep their aspect and are made smaller where the page has less room
// than their size on screen asks for: between the heat line and the table, with the elapsed-time
// line between picture and table, so nothing overlaps the table. The table's font (Courier New 18
// bold) shrinks until its widest line fits the margins and the table ends above the file name.
#include <cstdint>
#include <string>
#include <vector>

#include "print/sheet_items.h"
#include "timing/ranked_result.h"

namespace runora {

struct PrintFrameInput {
  bool series = false;  // a photo series instead of the frame under review
  bool split = false;   // the series shows split photos
  std::string event_name;  // as the main window shows it
  std::string heat_number;
  std::string heat_name;
  std::string heat_started;  // start date and time
  std::vector<RankedResultRow> rows;  // the sorted, ranked result
  std::int32_t box_delay = 0;
  std::string elapsed_label;  // the frame display's elapsed time (single frame)
  std::string file_path;      // the recording
  std::string printed_by;     // printed_by_text(...)
  std::string printer_name;
  // The frame display's size in screen pixels: the frame is printed at 0.9 times its size on
  // screen, a thumbnail at 0.375 times, when the page has room.
  int picture_width = 0;
  int picture_height = 0;
};

inline constexpr double kSheetLineWidth = 24;  // ten dots of a 600 dpi printer

// The sheet for one page. Single frame: picture 0 is the frame. Series: picture i is the i-th entry
// of photo_series_entries(input.rows, input.split).
SheetLayout layout_print_frame(const PrintFrameInput& input, const SheetPage& page, const SheetTextMeasure& measure);

}  // namespace runora
