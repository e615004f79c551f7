#pragma once
// What a printed sheet is made of once it is laid out: texts, pictures and lines at positions in
// twips from the top left of the printable area. A painter only has to draw them; every decision
// about place and size has been taken before.
#include <string>
#include <vector>

namespace runora {

inline constexpr double kTwipsPerInch = 1440.0;
inline constexpr double kTwipsPerPoint = 20.0;

struct SheetFont {
  std::string name = "Arial";
  double size = 10;  // points
  bool bold = false;
  bool italic = false;
  bool underline = false;
};

// One line of text; (x, y) is the top left of its line box.
struct SheetText {
  double x = 0;
  double y = 0;
  std::string text;
  SheetFont font;
};

// One picture, scaled into the box; `picture` says which of the caller's pictures it is (0 for the
// frame of a single-frame sheet, the entry index 0..5 of a photo series).
struct SheetPicture {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  int picture = 0;
};

struct SheetLine {
  double x1 = 0;
  double y1 = 0;
  double x2 = 0;
  double y2 = 0;
  double width = 0;  // twips
};

struct SheetRect {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
  bool intersects(const SheetRect& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};

struct SheetLayout {
  std::vector<SheetText> texts;
  std::vector<SheetPicture> pictures;
  std::vector<SheetLine> lines;
  SheetRect table;  // the result table with its heading and the box-delay line
};

// The page a sheet is laid out for, in twips: W and H of the paper, and the printable area the
// positions are measured from (its size; a printer cannot draw outside it).
struct SheetPage {
  double width = 0;
  double height = 0;
  double printable_width = 0;
  double printable_height = 0;
};

// Text measurement on the device the sheet will be drawn on, in twips.
class SheetTextMeasure {
 public:
  virtual ~SheetTextMeasure() = default;
  virtual double width(const SheetFont& font, const std::string& text) const = 0;
  // Height of one printed line in this font: what a printed line moves the drawing position down.
  virtual double line_height(const SheetFont& font) const = 0;
};

}  // namespace runora
