/*
 * Holds one lazily made high-resolution printer for the whole process in a function-local static.
 * While follows_default is set, each current_printer call renames it to the system default printer
 * if that default has changed. Choosing a printer or replacing it with a non-null one turns this
 * following off.
 */
#include "print/current_printer.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace runora {
namespace {

struct PrinterState {
  std::unique_ptr<QPrinter> printer;
  bool follows_default = true;
};

PrinterState& state() {
  static PrinterState s;
  return s;
}

}  // namespace

QPrinter& current_printer() {
  PrinterState& s = state();
  if (!s.printer) s.printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  if (s.follows_default) {
    const QPrinterInfo system_default = QPrinterInfo::defaultPrinter();
    // With no default printer installed, the name stays as it was.
    if (!system_default.isNull() && system_default.printerName() != s.printer->printerName())
      s.printer->setPrinterName(system_default.printerName());
  }
  return *s.printer;
}

void stop_following_default_printer() { state().follows_default = false; }

bool printer_ready(const QPrinter& printer) {
  if (printer.outputFormat() == QPrinter::PdfFormat) return !printer.outputFileName().isEmpty();
  return !printer.printerName().isEmpty() && printer.isValid();
}

std::string printer_device_name(const QPrinter& printer) {
  if (printer.outputFormat() == QPrinter::PdfFormat) return kPdfDeviceName;
  return printer.printerName().toStdString();
}

bool printer_black_and_white(const QPrinter& printer) { return printer.colorMode() == QPrinter::GrayScale; }

void replace_current_printer(std::unique_ptr<QPrinter> printer) {
  PrinterState& s = state();
  s.printer = std::move(printer);
  // A null replacement drops the printer. The next current_printer call then makes a fresh one
  // that follows the default again.
  s.follows_default = s.printer == nullptr;
}

}  // namespace runora
