#pragma once
// The photo-finish sheet on paper, in a PDF and as an image: the layout is measured on the device
// it is drawn on, then painted. Positions are twips from the top left of the printable area, as
// the layout gives them.
#include <QImage>
#include <QPageLayout>

#include <string>
#include <vector>

#include "print/print_frame_layout.h"

class QPainter;
class QPrinter;

namespace runora {

// The page of a page layout in twips: paper size and the printable area inside the margins.
SheetPage sheet_page(const QPageLayout& layout);

// Lays the sheet out for `page` on the painter's device and paints it. `pictures` are the frame
// (single frame) or the series pictures in entry order; a missing one leaves its box white.
SheetLayout draw_sheet(QPainter& painter, const SheetPage& page, const PrintFrameInput& input,
                       const std::vector<QImage>& pictures);

// One print job with the sheet. False, with `error` set, when the printer could not be opened or
// reported an error for the job.
bool print_sheet(QPrinter& printer, const PrintFrameInput& input, const std::vector<QImage>& pictures,
                 std::string& error);

// Writes the sheet as a one-page PDF at `path`, replacing the file as a whole: an older sheet stays
// whole until the new one is complete on the disk. False, with `error` set, on failure.
bool write_sheet_pdf(const std::string& path, const QPageLayout& page, const PrintFrameInput& input,
                     const std::vector<QImage>& pictures, std::string& error);

// The whole page as an image at `dpi`, white paper, the sheet inside the layout's margins.
QImage render_sheet_image(const QPageLayout& page, int dpi, const PrintFrameInput& input,
                          const std::vector<QImage>& pictures, SheetLayout* layout = nullptr);

}  // namespace runora
