/*
 * Checks the small text and geometry helpers around printing: box-time captions and their colour,
 * Max_Font's search for a fitting size, the fixed lines of a result sheet, the PDF path beside a
 * recording, which printers take a paper bin, and the progress window's bar and caption.
 */
#include <gtest/gtest.h>

#include "print/box_time_caption.h"
#include "print/print_texts.h"

namespace runora {
namespace {

TEST(BoxTimeCaption, series_caption_and_name_for_printing) {
  // With an empty chosen name, the caption builds a rank line from rank and box and uses the dog's
  // name.
  const BoxTimeCaption series = box_time_caption(2, 5, "", "Swift Lad");
  EXPECT_EQ(series.rank_line, "2     Dog: 5");
  EXPECT_EQ(series.name, "Swift Lad");
  // A non-empty chosen name replaces the dog's name, and rank 0 gives no rank line.
  const BoxTimeCaption chosen = box_time_caption(0, 0, "Bolt", "ignored");
  EXPECT_EQ(chosen.rank_line, "");
  EXPECT_EQ(chosen.name, "Bolt");
}

TEST(BoxTimeCaption, black_on_black_and_white_printers_else_yellow) {
  EXPECT_EQ(box_time_colour(true), (CaptionColour{0, 0, 0}));
  EXPECT_EQ(box_time_colour(false), (CaptionColour{255, 255, 0}));
}

TEST(Max_Font, largest_even_size_that_fits_strictly_else_8) {
  // A text 10 units wide and 2 high per point of size.
  const auto extent = [](int size) { return TextExtent{10.0 * size, 2.0 * size}; };
  // With room for far more, the result is still 110. "Strictly" means the width or height must
  // stay below the limit, so a size that exactly reaches it is refused.
  EXPECT_EQ(Max_Font(extent, 2000, 1000), 110);
  EXPECT_EQ(Max_Font(extent, 600, 1000), 58);  // 600 wide: 60 touches the edge, 58 fits
  // Here the height decides: 2 × size < 100 leaves 48 as the largest even size.
  EXPECT_EQ(Max_Font(extent, 2000, 100), 48);
  // No size fits, so the fallback of 8 comes back.
  EXPECT_EQ(Max_Font(extent, 10, 10), 8);
}

TEST(PrintTexts, sheet_lines_and_captions) {
  EXPECT_EQ(printed_by_text("Runora_HDMI", "1.2.3", "2026-12-12 16:31:36"),
            "Printed by Runora_HDMI version 1.2.3 at: 2026-12-12 16:31:36");
  EXPECT_EQ(sheet_footer_text("Printed by X", "Office"), "Printed by X printer: Office");
  EXPECT_EQ(sheet_heat_line("3", "Final", "2026-12-12 14:05:00"), "Heat: 3 Final at: 2026-12-12 14:05:00");
  EXPECT_EQ(sheet_box_delay_text(250), "Box delay = 250 ms");
  // Only the last path component is kept, spaces included.
  EXPECT_EQ(sheet_file_name_text("/races/day 1/Cup_Heat 3.xw3"), "File name: Cup_Heat 3.xw3");
  EXPECT_EQ(sheet_elapsed_text(" 00:29,87"), "Elapsed time :  00:29,87");
  EXPECT_EQ(progress_caption(kPrintingResultsOn, "Office"), "Printing results on\nOffice");
}

TEST(SheetPdfPath, beside_the_recording_with_its_name) {
  EXPECT_EQ(sheet_pdf_path("/races/Cup_Heat 3.xw3"), "/races/Cup_Heat 3.pdf");
  // A dot in a directory name is not taken as an extension, so ".pdf" is appended.
  EXPECT_EQ(sheet_pdf_path("/races/v1.2/heat"), "/races/v1.2/heat.pdf");
  // Only the last extension is replaced.
  EXPECT_EQ(sheet_pdf_path("/races/a.b.xw3"), "/races/a.b.pdf");
  // An empty path gives an empty result rather than ".pdf" alone.
  EXPECT_EQ(sheet_pdf_path(""), "");
}

TEST(PrinterTakesPaperBin, not_for_pdf_printers) {
  EXPECT_TRUE(printer_takes_paper_bin("Office Laser"));
  // Both "PDF" and "pdf" in the name mark a printer without a paper bin.
  EXPECT_FALSE(printer_takes_paper_bin("Print to File (PDF)"));
  EXPECT_FALSE(printer_takes_paper_bin("cups-pdf"));
}

TEST(ProgressWindow, percent_range_and_geometry) {
  // Both ends of the range count as inside.
  EXPECT_TRUE(percent_in_range(0, 0, 100));
  EXPECT_TRUE(percent_in_range(100, 0, 100));
  EXPECT_FALSE(percent_in_range(101, 0, 100));
  EXPECT_FALSE(percent_in_range(-1, 0, 100));
  // For a width of 300, the bar is 70 % of it, starting 10 % in. The caption leaves 1 on the left
  // and 2 on the right.
  const ProgressGeometry g = progress_window_geometry(300);
  EXPECT_EQ(g.bar_width, 210);
  EXPECT_EQ(g.bar_left, 30);
  EXPECT_EQ(g.caption_left, 1);
  EXPECT_EQ(g.caption_width, 297);
}

}  // namespace
}  // namespace runora
