/*
 * Paints a replacement picture by filling it with one colour and then drawing two lines of text
 * from a small built-in 5 × 7 bitmap font. draw_line_of_text centres each line horizontally
 * between kBoxLeft and kBoxRight. For each character it looks up kGlyphs and sets a kScaleX ×
 * kScaleY block of pixels for every set bit, skipping pixels the picture does not contain.
 * Characters without a glyph, such as the space, still take up one cell.
 */
#include "recording/corrupted_frame_picture.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace runora {

namespace {

constexpr std::uint32_t kBlue = 0xFF0000;  // red in the lowest byte
constexpr Bgr kRed{0, 0, 255};

// A 5 × 7 glyph for each letter the two lines use; rows from the top, bit 4 the left column.
struct Glyph {
  char ch;
  std::array<std::uint8_t, 7> rows;
};
constexpr Glyph kGlyphs[] = {
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'o', {0x00, 0x00, 0x0E, 0x11, 0x11, 0x11, 0x0E}},
    {'r', {0x00, 0x00, 0x16, 0x19, 0x10, 0x10, 0x10}}, {'u', {0x00, 0x00, 0x11, 0x11, 0x11, 0x13, 0x0D}},
    {'p', {0x00, 0x00, 0x1E, 0x11, 0x1E, 0x10, 0x10}}, {'t', {0x08, 0x08, 0x1C, 0x08, 0x08, 0x09, 0x06}},
    {'e', {0x00, 0x00, 0x0E, 0x11, 0x1F, 0x10, 0x0E}}, {'d', {0x01, 0x01, 0x0D, 0x13, 0x11, 0x11, 0x0F}},
    {'v', {0x00, 0x00, 0x11, 0x11, 0x11, 0x0A, 0x04}}, {'i', {0x04, 0x00, 0x0C, 0x04, 0x04, 0x04, 0x0E}},
    {'h', {0x10, 0x10, 0x16, 0x19, 0x11, 0x11, 0x11}}, {'s', {0x00, 0x00, 0x0F, 0x10, 0x0E, 0x01, 0x1E}},
    {'f', {0x06, 0x09, 0x08, 0x1C, 0x08, 0x08, 0x08}}, {'a', {0x00, 0x00, 0x0E, 0x01, 0x0F, 0x11, 0x0F}},
    {'m', {0x00, 0x00, 0x1A, 0x15, 0x15, 0x11, 0x11}}, {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}},
};

// Letters about 64 pixels high inside a 490-pixel wide box.
constexpr int kScaleX = 5;
constexpr int kScaleY = 9;
// Each cell is the five glyph columns plus one blank column, scaled: 6 * 5 = 30 pixels.
constexpr int kCellWidth = 6 * kScaleX;
constexpr int kLineHeight = 7 * kScaleY;
constexpr int kBoxLeft = 10;
constexpr int kBoxTop = 100;
constexpr int kBoxRight = 500;

const Glyph* glyph_of(char ch) {
  for (const Glyph& g : kGlyphs)
    if (g.ch == ch) return &g;
  return nullptr;  // the space, and anything else, leaves the cell empty
}

void draw_line_of_text(cDIBSection& picture, std::string_view text, int top) {
  // The trailing blank column of the last cell is left out. 15 characters give 15 * 30 - 5 = 445
  // pixels, so left = 10 + (490 - 445) / 2 = 32 after integer division.
  const int width = static_cast<int>(text.size()) * kCellWidth - kScaleX;
  int left = kBoxLeft + (kBoxRight - kBoxLeft - width) / 2;
  for (const char ch : text) {
    if (const Glyph* g = glyph_of(ch)) {
      for (int row = 0; row < 7; ++row) {
        for (int col = 0; col < 5; ++col) {
          // Bit 4 (0x10) is the leftmost column, so column col tests 0x10 shifted right by col.
          if ((g->rows[static_cast<std::size_t>(row)] & (0x10 >> col)) == 0) continue;
          for (int dy = 0; dy < kScaleY; ++dy)
            for (int dx = 0; dx < kScaleX; ++dx) {
              const int x = left + col * kScaleX + dx;
              const int y = top + row * kScaleY + dy;
              // Only pixels for which picture.contains holds are set, so a picture smaller than
              // the box gets clipped text.
              if (picture.contains(x, y)) picture.set_pixel(x, y, kRed);
            }
        }
      }
    }
    // The cursor advances even when no glyph was drawn, which keeps spaces in the layout.
    left += kCellWidth;
  }
}

}  // namespace

void paint_corrupted_frame_picture(cDIBSection& picture) {
  // An empty picture is left as it is.
  if (picture.empty()) return;
  picture.Fill_with_RGB(kBlue);
  draw_line_of_text(picture, "Corrupted video", kBoxTop);
  // The second line starts one line height plus 8 pixels lower: 100 + 63 + 8 = 171.
  draw_line_of_text(picture, " in this frame!", kBoxTop + kLineHeight + 8);
}

}  // namespace runora
