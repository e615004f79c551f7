// The photo-finish sheet drawn by Qt: printed to PDF on A4 and Letter and read back with pdftotext
// and pdfimages, and rendered to an image whose pixels show where the frame and the table went.
#include "print/sheet_document.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QPageSize>
#include <QPrinter>

#include <filesystem>

#include "capture/dib_section.h"
#include "pdf_reader.h"
#include "print/print_box_time.h"
#include "print/qt_sheet_measure.h"
#include "support/temp_dir.h"
#include "timing/ranked_result.h"
#include "timing/result_array.h"

namespace runora {
namespace {

using test::in_order;

// Builds ranked rows from (box, dog, time, split, dead heat) tuples: box indexes the result rows
// from 1, a time or split of 0 becomes time_code::not_set, Click numbers the tuples in list order,
// and the array is sorted and then ranked with box_delay as the compensation. Each box must lie
// between 1 and the number of rows.
std::vector<RankedResultRow> ranked(const std::vector<std::tuple<int, const char*, int, int, bool>>& dogs,
                                    std::int32_t box_delay) {
  ResultArray a;
  std::int32_t click = 1;
  for (const auto& [box, dog, time, split, dead_heat] : dogs) {
    Result_Row& r = a.rows()[static_cast<std::size_t>(box - 1)];
    r.Time = time == 0 ? time_code::not_set : time;
    r.Split = split == 0 ? time_code::not_set : split;
    r.Dog = dog;
    r.DeadHeat = dead_heat;
    r.Click = click++;
  }
  a.Sort_Result_Array();
  Compensations c;
  c.box_delay = box_delay;
  return ranked_result_rows(a, c);
}

PrintFrameInput sample(bool series = false, std::int32_t box_delay = 250) {
  PrintFrameInput in;
  in.series = series;
  in.event_name = "Spring Cup";
  in.heat_number = "3";
  in.heat_name = "Final";
  in.heat_started = "2026-12-12 14:05:00";
  // With the default 250 ms box delay these print as 29 870 + 250 = 00:30,12 with split 12 340 +
  // 250 = 00:12,59, 30 010 + 250 = 00:30,26 for both Bolt and Comet, and 31 200 + 250 = 00:31,45.
  in.rows = ranked({{3, "Swift Lad", 29'870, 12'340, false},
                    {1, "Bolt", 30'010, 0, false},
                    {5, "Comet", 30'010, 0, true},
                    {2, "Dash", 31'200, 0, false}},
                   box_delay);
  in.box_delay = box_delay;
  in.elapsed_label = " 00:29,87";
  in.file_path = "/races/Spring Cup_Final.xw3";
  in.printed_by = "Printed by Runora_HDMI version 1.0.0 at: 2026-12-12 16:31:36";
  in.printer_name = "Office";
  in.picture_width = 400;
  in.picture_height = 720;
  return in;
}

// Six distinct colours, so each picture can be found by its pixels; solid_pictures indexes this
// array, so count must not exceed six.
const QColor kSeriesColours[] = {Qt::magenta, Qt::cyan, Qt::green, Qt::blue, Qt::red, Qt::darkYellow};

std::vector<QImage> solid_pictures(int count, int width = 400, int height = 720) {
  std::vector<QImage> out;
  for (int i = 0; i < count; ++i) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kSeriesColours[i]);
    out.push_back(image);
  }
  return out;
}

// A PDF printer on the whole paper: the sheet's positions are then positions on the paper.
std::unique_ptr<QPrinter> pdf_printer(const std::string& path, QPageSize::PageSizeId size) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(QString::fromStdString(path));
  printer->setPageSize(QPageSize(size));
  printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
  return printer;
}

void expect_words_inside_margins(const test::PdfWords& words, const char* what) {
  ASSERT_GT(words.page_width, 0) << what;
  const double margin = 0.1 * words.page_width;
  for (const test::PdfWord& w : words.words) {
    EXPECT_GE(w.x_min, margin - 0.5) << what << ": " << w.text;
    EXPECT_LE(w.x_max, words.page_width - margin + 0.5) << what << ": " << w.text;
    EXPECT_LE(w.y_max, words.page_height) << what << ": " << w.text;
  }
}

TEST(SheetPdf, reads_as_the_race_office_reads_it_on_a4_and_letter) {
  test::TempDir dir;
  // Each paper size gets its own file, and every failure message names the size.
  for (const auto& [name, size] : {std::pair{"a4", QPageSize::A4}, std::pair{"letter", QPageSize::Letter}}) {
    const std::string path = dir.file(std::string(name) + ".pdf");
    auto printer = pdf_printer(path, size);
    std::string error;
    ASSERT_TRUE(print_sheet(*printer, sample(), solid_pictures(1), error)) << error;
    const std::string text = test::pdf_text(path, dir);
    std::string missing;
    // The times carry the box delay of 250 ms; the two dogs in a dead heat share rank 2.
    EXPECT_TRUE(in_order(text, {"Spring Cup", "Heat: 3 Final at: 2026-12-12 14:05:00", "Elapsed time : 00:29,87",
                                "Dog Name Split Time", "1 3 Swift Lad 00:12,59 00:30,12",
                                "2 1 Bolt 00,00 00:30,26", "2 5 Comet 00,00 00:30,26 Dead heat",
                                "3 2 Dash 00,00 00:31,45", "Box delay = 250 ms", "File name: Spring Cup_Final.xw3",
                                "Runora dog race timing system",
                                "Printed by Runora_HDMI version 1.0.0 at: 2026-12-12 16:31:36 printer: Office"},
                         &missing))
        << name << ": missing or out of order: " << missing << "\n" << text;
    EXPECT_EQ(test::pdf_image_count(path, dir), 1) << name;
    expect_words_inside_margins(test::pdf_words(path, dir), name);
  }
}

// Each case prints one A4 sheet to a file of its own and runs its check on the extracted text and
// the PDF path.
TEST(SheetPdf, edge_cases_on_paper) {
  test::TempDir dir;
  struct Case {
    const char* name;
    PrintFrameInput input;
    int pictures;
    std::function<void(const std::string& text, const std::string& pdf)> check;
  };
  PrintFrameInput long_event = sample();
  long_event.event_name = "The Grand International Greyhound Derby of the Northern Counties Second Evening";
  PrintFrameInput third_without_time = sample(true);
  // Only two rows get a time, so the series stops after two pictures though six are supplied.
  third_without_time.rows = ranked({{4, "Alpha", 29'000, 0, false}, {2, "Beta", 30'000, 0, false}}, 250);
  const Case cases[] = {
      {"box delay 0 has no box delay line", sample(false, 0), 1,
       [&](const std::string& text, const std::string&) {
         // With a box delay of 0 the line is left out and times print as recorded.
         EXPECT_EQ(text.find("Box delay"), std::string::npos);
         EXPECT_NE(text.find("00:29,87"), std::string::npos);
       }},
      {"a long event name shrinks and stays whole inside the margins", long_event, 1,
       [&](const std::string& text, const std::string& pdf) {
         EXPECT_NE(text.find("Second Evening"), std::string::npos) << text;
         expect_words_inside_margins(test::pdf_words(pdf, dir), "long event");
       }},
      {"goal series where the third dog has no time: two thumbnails", third_without_time, 6,
       [&](const std::string& text, const std::string& pdf) {
         EXPECT_NE(text.find("Goal photos"), std::string::npos);
         EXPECT_EQ(text.find("Elapsed time"), std::string::npos);
         EXPECT_EQ(test::pdf_image_count(pdf, dir), 2);
       }},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string path = dir.file("case" + std::to_string(n++) + ".pdf");
    auto printer = pdf_printer(path, QPageSize::A4);
    std::string error;
    ASSERT_TRUE(print_sheet(*printer, c.input, solid_pictures(c.pictures), error)) << c.name << ": " << error;
    // Set after the print, whose own ASSERT message already names the case.
    SCOPED_TRACE(c.name);
    c.check(test::pdf_text(path, dir), path);
  }
}

// Bounding box of the pixels of one colour, in pixels; empty when there are none.
QRect pixels_of(const QImage& image, QColor colour, QRect within = {}) {
  // A null within means the whole image; bounds are inclusive, so a single matching pixel gives a
  // 1 × 1 rect.
  if (within.isNull()) within = image.rect();
  int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
  const QRgb want = colour.rgb();
  for (int y = within.top(); y <= within.bottom(); ++y)
    for (int x = within.left(); x <= within.right(); ++x)
      if (image.pixel(x, y) == want) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  // QRect built from corners is inclusive, hence the + 1 on right and bottom where sizes are
  // compared.
  return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Bounds are inclusive, and area must lie inside the image.
bool all_white(const QImage& image, QRect area) {
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (image.pixel(x, y) != qRgb(255, 255, 255)) return false;
  return true;
}

TEST(SheetImage, frame_picture_sits_above_the_table_and_nothing_else_touches_it) {
  // Layout positions are in twips, 1440 to the inch; at 100 dpi one twip is 100/1440 px, so 1440
  // twips map to 100 px.
  constexpr int kDpi = 100;
  const double px = kDpi / 1440.0;  // pixels per twip
  const QPageLayout page(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
  SheetLayout layout;
  const QImage image = render_sheet_image(page, kDpi, sample(), solid_pictures(1), &layout);
  ASSERT_EQ(layout.pictures.size(), 1u);
  const SheetPicture& p = layout.pictures[0];

  // The only picture is solid magenta, so its pixels show where the frame landed; each edge must
  // match the layout within 2 px.
  const QRect frame = pixels_of(image, Qt::magenta);
  ASSERT_FALSE(frame.isNull()) << "the frame picture is on the page";
  EXPECT_NEAR(frame.left(), p.x * px, 2);
  EXPECT_NEAR(frame.top(), p.y * px, 2);
  EXPECT_NEAR(frame.right() + 1, (p.x + p.width) * px, 2);
  EXPECT_NEAR(frame.bottom() + 1, (p.y + p.height) * px, 2);

  // The table corners are converted to pixels; the frame's bottom must lie above the table's top.
  const QRect table(QPoint(int(layout.table.left * px), int(layout.table.top * px)),
                    QPoint(int(layout.table.right * px), int(layout.table.bottom * px)));
  EXPECT_LT(frame.bottom(), table.top());
  EXPECT_FALSE(all_white(image, table)) << "the table is printed";
  // Between the elapsed-time line and the table, across the page: nothing.
  const auto elapsed = std::find_if(layout.texts.begin(), layout.texts.end(),
                                    [](const SheetText& t) { return t.text.rfind("Elapsed", 0) == 0; });
  ASSERT_NE(elapsed, layout.texts.end());
  // Line spacing is measured on the image, so it is in image pixels; the gap starts one pixel
  // below the elapsed line's full height, taking its y as the top of that line.
  const int gap_top = int(elapsed->y * px + QFontMetricsF(to_qfont(elapsed->font), &image).lineSpacing()) + 1;
  EXPECT_LT(gap_top, table.top());
  // The strip from gap_top to two rows above the table's top, across the whole width, must be pure
  // white.
  EXPECT_TRUE(all_white(image, QRect(QPoint(0, gap_top), QPoint(image.width() - 1, table.top() - 2))))
      << "something is printed between the elapsed time and the table";
}

TEST(SheetImage, series_shows_only_the_dogs_up_to_the_first_without_a_time) {
  const QPageLayout page(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
  PrintFrameInput in = sample(true);
  in.rows = ranked({{4, "Alpha", 29'000, 0, false}, {2, "Beta", 30'000, 0, false}}, 0);
  // Two timed dogs with six pictures: the first two colours show at the same top, side by side,
  // and the third does not show.
  const QImage image = render_sheet_image(page, 60, in, solid_pictures(6));
  EXPECT_FALSE(pixels_of(image, kSeriesColours[0]).isNull());
  EXPECT_FALSE(pixels_of(image, kSeriesColours[1]).isNull());
  EXPECT_TRUE(pixels_of(image, kSeriesColours[2]).isNull());
  // Side by side in the first row.
  EXPECT_EQ(pixels_of(image, kSeriesColours[0]).top(), pixels_of(image, kSeriesColours[1]).top());
}

TEST(PrintBoxTime, yellow_caption_on_colour_printers_black_on_black_and_white) {
  for (const bool black_and_white : {false, true}) {
    QImage picture(400, 1000, QImage::Format_RGB32);
    // Grey 90, 90, 90 matches neither caption colour, so any yellow or black pixel belongs to the
    // caption; its top must be at least 800, 80 % of 1000, and its left below 0.02 × 400 + 12 =
    // 20.
    picture.fill(QColor(90, 90, 90));
    print_BOX_Time(picture, 2, 5, {}, "Swift Lad", black_and_white);
    const QRect yellow = pixels_of(picture, QColor(255, 255, 0));
    const QRect black = pixels_of(picture, QColor(0, 0, 0));
    EXPECT_EQ(yellow.isNull(), black_and_white) << black_and_white;
    EXPECT_EQ(black.isNull(), !black_and_white) << black_and_white;
    const QRect caption = black_and_white ? black : yellow;
    EXPECT_GE(caption.top(), 800) << "from 80 % of the height";
    EXPECT_LT(caption.left(), 0.02 * 400 + 12);
  }
}

TEST(PrintBoxTime, caption_of_a_short_picture_is_raised_to_stay_whole) {
  // At 300 px, 80 % is 240; the caption must start above that and end before row 296 so no glyph
  // is cut by the foot.
  QImage picture(400, 300, QImage::Format_RGB32);
  picture.fill(QColor(90, 90, 90));
  print_BOX_Time(picture, 1, 3, {}, "Comet", false);
  const QRect caption = pixels_of(picture, QColor(255, 255, 0));
  ASSERT_FALSE(caption.isNull());
  EXPECT_LT(caption.top(), int(0.8 * 300)) << "raised";
  // The name's glyphs end above the foot of the picture, not cut by it.
  EXPECT_LT(caption.bottom(), 296);
}

// An existing file is replaced by a real PDF, the folder ends with a single entry, and a folder
// that does not exist gives false with an error text.
TEST(WriteSheetPdf, replaces_the_file_whole_and_reports_a_folder_that_is_not_there) {
  test::TempDir dir;
  const QPageLayout page(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(18, 18, 18, 18));
  std::string error;
  std::filesystem::create_directories(dir.file("sheets"));
  const std::string path = dir.file("sheets/heat.pdf");
  test::write_file(path, "old sheet");
  ASSERT_TRUE(write_sheet_pdf(path, page, sample(), solid_pictures(1), error)) << error;
  EXPECT_EQ(test::read_file(path).substr(0, 5), "%PDF-");
  EXPECT_NE(test::pdf_text(path, dir).find("Spring Cup"), std::string::npos);
  // A single entry in sheets means no temporary or partial file remains beside heat.pdf.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.file("sheets")), {}), 1) << "no partial file left";

  EXPECT_FALSE(write_sheet_pdf(dir.file("no such folder/heat.pdf"), page, sample(), solid_pictures(1), error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace runora
