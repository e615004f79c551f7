#include "print/qt_sheet_measure.h"

#include <QFontMetricsF>
#include <QPaintDevice>

namespace runora {

QFont to_qfont(const SheetFont& font) {
  QFont f(QString::fromStdString(font.name));
  // Where the named font is not installed, a fixed-width font stands in for Courier and a plain
  // sans-serif for the rest, so the table's columns still line up.
  f.setStyleHint(font.name.rfind("Courier", 0) == 0 ? QFont::TypeWriter : QFont::SansSerif);
  f.setPointSizeF(font.size);
  f.setBold(font.bold);
  f.setItalic(font.italic);
  f.setUnderline(font.underline);
  // No ligatures: "fi" stays two letters for a reader who searches or copies the sheet's text.
  f.setStyleStrategy(QFont::PreferNoShaping);
  return f;
}

double QtSheetMeasure::width(const SheetFont& font, const std::string& text) const {
  const QFontMetricsF metrics(to_qfont(font), device_);
  return metrics.horizontalAdvance(QString::fromStdString(text)) * kTwipsPerInch / device_->logicalDpiX();
}

double QtSheetMeasure::line_height(const SheetFont& font) const {
  const QFontMetricsF metrics(to_qfont(font), device_);
  return metrics.lineSpacing() * kTwipsPerInch / device_->logicalDpiY();
}

}  // namespace runora
