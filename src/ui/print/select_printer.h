#pragma once
// Select_Printer: the printer selection step every print command shares, the rule that runs it
// before a print, and Show_Printer_Dialog of the main window's Debug menu.
#include <functional>

class QPrinter;
class QWidget;

namespace runora {

// Shows a printer dialog over `settings` (preset from the current printer); true when confirmed,
// with the choice in `settings`. The program uses Qt's print dialog, which lists the system's
// printers and "Print to File (PDF)"; tests script it.
using PrintDialogRunner = std::function<bool(QPrinter& settings, QWidget* owner)>;
void install_print_dialog_runner(PrintDialogRunner runner);  // empty: Qt's dialog

// Whether the Alt key is held; tests script it.
void install_alt_key_reader(std::function<bool()> reader);  // empty: the keyboard

// The system's dialog, preset with the current printer. Confirmed: the chosen printer becomes the
// current one (found among the installed printers by its upper-cased name) and copies,
// orientation, colour mode, duplex, paper bin (not for a PDF printer), paper size and quality are
// taken over, in this order. Cancelled: nothing changes. True when confirmed.
bool Select_Printer(QWidget* owner);

// Show_Printer_Dialog: Select_Printer, then the trace "Printer.DeviceName = <name>".
void Show_Printer_Dialog(QWidget* owner);

// The settings switches the print commands read.
bool show_printer_dialog_switch();  // "Show printer dialog on Print commands"
bool pdf_beside_recording_switch();  // "Save each printed sheet as PDF beside its recording"
inline constexpr const char* kPdfBesideRecordingKey = "pdf_beside_recording";

enum class PrintTarget {
  Printer,      // print on the current printer
  ArchiveOnly,  // no printer: the sheet only goes to its PDF beside the recording
  Nothing,      // cancelled, or no printer: the operator has been told
};

// The rule before every print command: the printer dialog first when the settings switch is on or
// Alt is held (cancelling it cancels the print). Without a printer the dialog is offered so that
// "Print to File (PDF)" can be chosen; declined, "No printer availible" is shown — unless
// `archive_possible` (a sheet with a recording and the PDF switch on), which needs no printer.
PrintTarget Print_Rule(QWidget* owner, bool archive_possible = false);

}  // namespace runora
