#include "print/print_frame_layout.h"

#include <algorithm>
#include <cmath>

#include "print/photo_series.h"
#include "print/print_texts.h"
#include "print/sheet_result_lines.h"

namespace runora {
namespace {

constexpr double kScreenTwipsPerPixel = 15.0;
constexpr double kGap = 100;            // twips between pictures, and between pictures and texts
constexpr double kSmallestFont = 4;     // a text that does not fit even at this size is cut short
constexpr double kSmallestTableFont = 6;

// The drawing position and font of a printer: a printed line moves the position down by the
// font's line height and back to the left edge.
class SheetWriter {
 public:
  SheetWriter(SheetLayout& out, const SheetTextMeasure& measure) : out_(out), measure_(measure) {}

  SheetFont font;
  double x = 0;
  double y = 0;

  double line_height() const { return measure_.line_height(font); }
  double width(const std::string& text) const { return measure_.width(font, text); }

  void print(const std::string& text) {
    out_.texts.push_back({x, y, text, font});
    y += line_height();
    x = 0;
  }
  void empty_line() {
    y += line_height();
    x = 0;
  }

  // Lowers the font size by 1 while the text is wider than `room`; a text too wide even at the
  // smallest size is cut short with "...", so nothing runs off the page.
  std::string fit(std::string text, double room) {
    while (width(text) > room && font.size - 1 >= kSmallestFont) font.size -= 1;
    if (width(text) <= room) return text;
    while (!text.empty() && width(text + "...") > room) text.pop_back();
    // Never end on half a UTF-8 character.
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
    if (!text.empty() && static_cast<unsigned char>(text.back()) >= 0xC0) text.pop_back();
    return text + "...";
  }

 private:
  SheetLayout& out_;
  const SheetTextMeasure& measure_;
};

// Scale (at most 1) at which `count` boxes of w x h in rows of three fit into room_w x room_h.
double grid_scale(int count, double w, double h, double room_w, double room_h) {
  if (count <= 0 || w <= 0 || h <= 0) return 0;
  const int columns = std::min(count, 3);
  const int rows = (count + 2) / 3;
  const double by_width = (room_w - (columns - 1) * kGap) / (columns * w);
  const double by_height = (room_h - (rows - 1) * kGap) / (rows * h);
  return std::max(0.0, std::min({1.0, by_width, by_height}));
}

}  // namespace

SheetLayout layout_print_frame(const PrintFrameInput& input, const SheetPage& page, const SheetTextMeasure& measure) {
  SheetLayout out;
  SheetWriter w(out, measure);
  const double W = page.width;
  const double H = page.height;
  const double m = std::round(0.1 * W);
  const double right = std::min(W - m, page.printable_width);
  const double room = std::max(0.0, right - m);

  // Title: the event name, shrunk until it fits between the margins.
  w.font = {"Arial", 36, true, false, false};
  w.y = 0.05 * H;
  w.x = m;
  const std::string title = w.fit(input.event_name, room);
  w.x = m;
  w.print(title);
  w.font.size = 10;
  w.empty_line();
  w.font.bold = false;

  // Heat line.
  w.font.size = 18;
  const std::string heat = w.fit(sheet_heat_line(input.heat_number, input.heat_name, input.heat_started), room);
  w.x = m;
  w.print(heat);
  const SheetFont after_heading = w.font;
  const double below_heading = w.y;

  // Footer block from 90 % of the height, moved up if the printable area ends before it.
  SheetFont footer_font{"Courier New", 12, true, false, false};
  double footer_height = measure.line_height(footer_font);
  footer_font.size = 16;
  footer_height += measure.line_height(footer_font);
  footer_font.size = 10;
  footer_font.italic = true;
  footer_height += measure.line_height(footer_font);
  const double footer_top = std::min(0.9 * H, page.printable_height - footer_height);

  // Result table at 73 % of the height: one font size for all its lines so the columns align.
  const double table_top = 0.73 * H;
  const std::vector<SheetResultLine> lines = sheet_result_lines(input.rows, input.box_delay);
  const bool delay_line = input.box_delay > 0;
  SheetFont table_font{"Courier New", 18, true, false, false};
  for (;; table_font.size -= 1) {
    SheetFont f = table_font;
    f.underline = true;
    double widest = measure.width(f, kSheetTableHeading);
    double height = measure.line_height(f);
    f.underline = false;
    for (const SheetResultLine& line : lines) {
      f.italic = line.dead_heat;
      widest = std::max(widest, measure.width(f, line.text));
      height += measure.line_height(f);
    }
    if (delay_line) {
      f.italic = true;
      widest = std::max(widest, measure.width(f, sheet_box_delay_text(input.box_delay)));
      height += measure.line_height(f);
    }
    if ((widest <= room && table_top + height <= footer_top) || table_font.size - 1 < kSmallestTableFont) break;
  }
  w.font = table_font;
  w.y = table_top;
  w.x = m;
  w.font.underline = true;
  w.print(kSheetTableHeading);
  w.font.underline = false;
  double table_right = m + w.width(kSheetTableHeading);
  std::size_t next_line = 0;
  for (const RankedResultRow& row : input.rows) {
    w.font.italic = false;
    if (row.kind == ResultKind::NotSet || next_line >= lines.size()) continue;
    const SheetResultLine& line = lines[next_line++];
    w.font.italic = line.dead_heat;
    w.x = m;
    table_right = std::max(table_right, m + w.width(line.text));
    w.print(line.text);
  }
  w.font.underline = false;
  if (delay_line) {
    w.x = m;
    w.font.italic = true;
    const std::string text = sheet_box_delay_text(input.box_delay);
    table_right = std::max(table_right, m + w.width(text));
    w.print(text);
  }
  out.table = {m, table_top, table_right, w.y};
  const SheetFont after_table = w.font;

  if (!input.series) {
    // The frame under review, the elapsed time under it, both above the table.
    SheetFont elapsed_font = after_table;
    double top = below_heading + measure.line_height(after_heading);
    const double elapsed_height = measure.line_height(elapsed_font);
    const double picture_left = m + 100;
    const double wanted_w = 0.06 * kScreenTwipsPerPixel * input.picture_width * kScreenTwipsPerPixel;
    const double wanted_h = 0.06 * kScreenTwipsPerPixel * input.picture_height * kScreenTwipsPerPixel;
    const double room_h = table_top - kGap - elapsed_height - kGap - top;
    const double scale = wanted_w > 0 && wanted_h > 0
                             ? std::max(0.0, std::min({1.0, (right - picture_left) / wanted_w, room_h / wanted_h}))
                             : 0.0;
    double elapsed_y = top;
    if (scale > 0) {
      out.pictures.push_back({picture_left, top, wanted_w * scale, wanted_h * scale, 0});
      elapsed_y = top + wanted_h * scale + kGap;
    }
    w.font = elapsed_font;
    w.y = elapsed_y;
    const std::string elapsed = w.fit(sheet_elapsed_text(input.elapsed_label), room);
    w.x = m;
    w.print(elapsed);
  } else {
    // The series heading and the thumbnails in rows of three.
    w.font = after_heading;
    w.y = below_heading;
    w.x = m;
    w.font.size = 24;
    w.print(input.split ? "Split photos" : "Goal photos");
    w.font.size = 18;
    const double top = w.y;
    const auto entries = photo_series_entries(input.rows, input.split);
    const int count = static_cast<int>(std::min<std::size_t>(entries.size(), 6));
    const double wanted_w = 0.025 * kScreenTwipsPerPixel * input.picture_width * kScreenTwipsPerPixel;
    const double wanted_h = 0.025 * kScreenTwipsPerPixel * input.picture_height * kScreenTwipsPerPixel;
    const double scale = grid_scale(count, wanted_w, wanted_h, right - m, table_top - kGap - top);
    if (scale > 0) {
      const double tw = wanted_w * scale;
      const double th = wanted_h * scale;
      for (int i = 0; i < count; ++i) {
        const int row = i / 3;
        const int column = i % 3;
        out.pictures.push_back({m + column * (tw + kGap), top + row * (th + kGap), tw, th, i});
      }
    }
    w.font = after_table;
  }

  // Footer: file name, a rule across the margins, the system's name and who printed it where.
  w.y = footer_top;
  w.x = m;
  w.font.size = 12;
  const std::string file = w.fit(sheet_file_name_text(input.file_path), room);
  w.x = m;
  w.print(file);
  out.lines.push_back({m, w.y, right, w.y, kSheetLineWidth});
  w.x = m;
  w.font.size = 16;
  w.print("Runora dog race timing system");
  w.x = m;
  w.font.size = 10;
  w.font.italic = true;
  const std::string footer = w.fit(sheet_footer_text(input.printed_by, input.printer_name), room);
  w.x = m;
  w.print(footer);
  // Top to bottom, as the sheet is read (and as a PDF's text is extracted).
  std::stable_sort(out.texts.begin(), out.texts.end(),
                   [](const SheetText& a, const SheetText& b) { return a.y < b.y; });
  return out;
}

}  // namespace runora
