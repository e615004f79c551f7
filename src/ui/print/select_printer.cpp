/*
 * Runs the printer dialog over a scratch printer preset from the shared current printer, and
 * copies the confirmed choice back. Before each print it decides whether to print, write only the
 * PDF, or stop. The dialog and the Alt key reading go through installable hooks; with no hook
 * installed, Qt's dialog and the real keyboard are used.
 */
#include "print/select_printer.h"

#include <QGuiApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>


#include "infra/settings_store.h"
#include "infra/trace.h"
#include "infra/whole_number.h"
#include "platform/prompter.h"
#include "print/current_printer.h"
#include "print/print_texts.h"

namespace runora {
namespace {

PrintDialogRunner& dialog_runner() {
  static PrintDialogRunner runner;
  return runner;
}

std::function<bool()>& alt_reader() {
  static std::function<bool()> reader;
  return reader;
}

// A cancelled dialog returns false, which Select_Printer treats as a cancel.
bool run_dialog(QPrinter& settings, QWidget* owner) {
  if (dialog_runner()) return dialog_runner()(settings, owner);
  QPrintDialog dialog(&settings, owner);
  dialog.setWindowTitle(QStringLiteral("Print"));
  return dialog.exec() == QDialog::Accepted;
}

bool alt_held() {
  if (alt_reader()) return alt_reader()();
  return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
}

// "0" off, any other whole number on; a value that is no number is taken as off.
bool switch_setting(const char* key) {
  const std::string text = read_setting("Settings", key, "0");
  return parse_whole_number<long long>(text, {}).if_ok().value_or(0) != 0;
}

QString upper(const std::string& text) { return QString::fromStdString(text).toUpper(); }

void take_over(const QPrinter& chosen, QPrinter& current) {
  const std::string chosen_name = printer_device_name(chosen);
  // For PDF output only the format and file name are taken; the printer name stays as it was.
  if (chosen.outputFormat() == QPrinter::PdfFormat) {
    current.setOutputFormat(QPrinter::PdfFormat);
    current.setOutputFileName(chosen.outputFileName());
  } else if (upper(chosen_name) != upper(printer_device_name(current))) {
    // When no installed printer matches, the current printer keeps its old name, while the
    // settings below are still copied.
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
      if (info.printerName().toUpper() == upper(chosen_name)) {
        current.setPrinterName(info.printerName());
        break;
      }
    }
  }
  current.setCopyCount(chosen.copyCount());
  current.setPageOrientation(chosen.pageLayout().orientation());
  current.setColorMode(chosen.colorMode());
  current.setDuplex(chosen.duplex());
  if (printer_takes_paper_bin(chosen_name)) current.setPaperSource(chosen.paperSource());
  current.setPageSize(chosen.pageLayout().pageSize());
  current.setResolution(chosen.resolution());
}

}  // namespace

void install_print_dialog_runner(PrintDialogRunner runner) { dialog_runner() = std::move(runner); }
void install_alt_key_reader(std::function<bool()> reader) { alt_reader() = std::move(reader); }

bool Select_Printer(QWidget* owner) {
  QPrinter& current = current_printer();
  stop_following_default_printer();
  // The dialog edits this separate printer, so a cancel leaves the current one untouched.
  QPrinter chosen(QPrinter::HighResolution);
  if (current.outputFormat() == QPrinter::PdfFormat) {
    chosen.setOutputFormat(QPrinter::PdfFormat);
    chosen.setOutputFileName(current.outputFileName());
  } else {
    chosen.setPrinterName(current.printerName());
  }
  chosen.setPaperSource(current.paperSource());
  chosen.setPageLayout(current.pageLayout());
  chosen.setColorMode(current.colorMode());
  chosen.setCopyCount(current.copyCount());
  if (!run_dialog(chosen, owner)) {
    Trace_Text("*Select_Printer, cancelled");
    return false;
  }
  take_over(chosen, current);
  return true;
}

void Show_Printer_Dialog(QWidget* owner) {
  Select_Printer(owner);
  Trace_Items("Printer.DeviceName = ", printer_device_name(current_printer()));
}

bool show_printer_dialog_switch() { return switch_setting("show_printer_dialog"); }
bool pdf_beside_recording_switch() { return switch_setting(kPdfBesideRecordingKey); }

PrintTarget Print_Rule(QWidget* owner, bool archive_possible) {
  if (show_printer_dialog_switch() || alt_held()) {
    if (!Select_Printer(owner)) return PrintTarget::Nothing;
  }
  // A ready printer wins even when the PDF archive alone would be possible.
  if (printer_ready(current_printer())) return PrintTarget::Printer;
  if (archive_possible) {
    Trace_Text("*Print_Rule, no printer: the sheet goes to its PDF only");
    return PrintTarget::ArchiveOnly;
  }
  // No printer installed: the dialog still offers printing to a PDF file.
  if (Select_Printer(owner) && printer_ready(current_printer())) return PrintTarget::Printer;
  prompter().message("No printer availible", "Runora print", MessageKind::Exclamation);
  return PrintTarget::Nothing;
}

}  // namespace runora
