#pragma once
// Sheet fonts as Qt fonts, and text measured on the device a sheet is drawn on (printer, PDF,
// image), in twips.
#include <QFont>

#include "print/sheet_items.h"

class QPaintDevice;

namespace runora {

QFont to_qfont(const SheetFont& font);

class QtSheetMeasure final : public SheetTextMeasure {
 public:
  explicit QtSheetMeasure(QPaintDevice* device) : device_(device) {}
  double width(const SheetFont& font, const std::string& text) const override;
  double line_height(const SheetFont& font) const override;

 private:
  QPaintDevice* device_;
};

}  // namespace runora
