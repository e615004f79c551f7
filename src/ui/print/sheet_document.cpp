/*
 * Paints a laid-out photo-finish sheet onto a printer, a PDF or an image. Each path measures text
 * with QtSheetMeasure on the painter's own device, so layout_print_frame sees the fonts that will
 * really be drawn. paint_layout then converts the layout's twips to device dots. The PDF is built
 * in memory and only then written to disk in one atomic step.
 */
#include "print/sheet_document.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <cstring>

#include "infra/atomic_file.h"
#include "print/qt_sheet_measure.h"

namespace runora {
namespace {

constexpr int kPdfResolution = 600;

void paint_layout(QPainter& painter, const SheetLayout& layout, const std::vector<QImage>& pictures) {
  QPaintDevice* device = painter.device();
  // Example: at 600 dpi a twip is 600 / 1440 ≈ 0.417 dots, so a 1440-twip picture box is 600 dots
  // wide. Pictures are painted first, then texts, then lines, so text and rules lie on top.
  const double kx = device->logicalDpiX() / kTwipsPerInch;
  const double ky = device->logicalDpiY() / kTwipsPerInch;
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.setRenderHint(QPainter::Antialiasing);
  for (const SheetPicture& p : layout.pictures) {
    const auto index = static_cast<std::size_t>(p.picture);
    // An index beyond the list or a null picture is skipped, leaving its box as blank paper.
    if (index >= pictures.size() || pictures[index].isNull()) continue;
    painter.drawImage(QRectF(p.x * kx, p.y * ky, p.width * kx, p.height * ky), pictures[index]);
  }
  painter.setPen(Qt::black);
  for (const SheetText& t : layout.texts) {
    const QFont font = to_qfont(t.font);
    painter.setFont(font);
    const QFontMetricsF metrics(font, device);
    // The layout gives each text's top edge; drawText wants the baseline, hence the added ascent.
    painter.drawText(QPointF(t.x * kx, t.y * ky + metrics.ascent()), QString::fromStdString(t.text));
  }
  for (const SheetLine& l : layout.lines) {
    QPen pen(Qt::black);
    pen.setWidthF(l.width * ky);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.drawLine(QPointF(l.x1 * kx, l.y1 * ky), QPointF(l.x2 * kx, l.y2 * ky));
  }
}

}  // namespace

SheetPage sheet_page(const QPageLayout& layout) {
  const QRectF full = layout.fullRect(QPageLayout::Point);
  const QRectF paint = layout.paintRect(QPageLayout::Point);
  return {full.width() * kTwipsPerPoint, full.height() * kTwipsPerPoint, paint.width() * kTwipsPerPoint,
          paint.height() * kTwipsPerPoint};
}

SheetLayout draw_sheet(QPainter& painter, const SheetPage& page, const PrintFrameInput& input,
                       const std::vector<QImage>& pictures) {
  const QtSheetMeasure measure(painter.device());
  SheetLayout layout = layout_print_frame(input, page, measure);
  paint_layout(painter, layout, pictures);
  return layout;
}

bool print_sheet(QPrinter& printer, const PrintFrameInput& input, const std::vector<QImage>& pictures,
                 std::string& error) {
  QPainter painter;
  if (!painter.begin(&printer)) {
    error = "The printer could not be opened.";
    return false;
  }
  draw_sheet(painter, sheet_page(printer.pageLayout()), input, pictures);
  if (!painter.end() || printer.printerState() == QPrinter::Error) {
    error = "The printer reported an error for the job.";
    return false;
  }
  return true;
}

bool write_sheet_pdf(const std::string& path, const QPageLayout& page, const PrintFrameInput& input,
                     const std::vector<QImage>& pictures, std::string& error) {
  QByteArray bytes;
  {
    // The writer and buffer live only in this block, so they are gone before the bytes are saved.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(kPdfResolution);
    writer.setPageLayout(page);
    writer.setCreator(QStringLiteral("Runora dog race timing system"));
    writer.setTitle(QString::fromStdString(input.event_name));
    QPainter painter;
    if (!painter.begin(&writer)) {
      error = "The PDF could not be started.";
      return false;
    }
    draw_sheet(painter, sheet_page(page), input, pictures);
    painter.end();
  }
  const int failure = write_file_atomically(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), 0644);
  if (failure != 0) {
    // A nonzero result is an errno value, turned into its system message.
    error = std::strerror(failure);
    return false;
  }
  return true;
}

QImage render_sheet_image(const QPageLayout& page, int dpi, const PrintFrameInput& input,
                          const std::vector<QImage>& pictures, SheetLayout* layout) {
  const QRect full = page.fullRectPixels(dpi);
  QImage image(full.size(), QImage::Format_RGB32);
  // Example: 300 dpi gives 300 / 0.0254 + 0.5 = 11811.5, stored as 11811 dots per meter.
  const int dots_per_meter = static_cast<int>(dpi / 0.0254 + 0.5);
  image.setDotsPerMeterX(dots_per_meter);
  image.setDotsPerMeterY(dots_per_meter);
  // A new RGB32 image holds undefined pixels; the white fill is the paper.
  image.fill(Qt::white);
  QPainter painter(&image);
  const QRect paint = page.paintRectPixels(dpi);
  // Layout positions are measured from the printable area's corner, so the painter is moved by the
  // margins.
  painter.translate(paint.topLeft());
  const SheetLayout drawn = draw_sheet(painter, sheet_page(page), input, pictures);
  if (layout) *layout = drawn;
  return image;
}

}  // namespace runora
