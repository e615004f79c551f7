#pragma once
// The program's current printer: one printer for the whole run that every print command prints on.
// It follows the system's default printer until the operator chooses one in the printer dialog;
// "Print to File (PDF)" chosen there makes it a PDF file.
#include <memory>
#include <string>

class QPrinter;

namespace runora {

QPrinter& current_printer();

// The operator chose a printer: the system's default no longer decides.
void stop_following_default_printer();

// There is something to print on: an installed printer, or a PDF file with a name.
bool printer_ready(const QPrinter& printer);

// The printer's device name as traces, progress captions and the sheet show it; a PDF file is
// "Print to File (PDF)".
std::string printer_device_name(const QPrinter& printer);
inline constexpr const char* kPdfDeviceName = "Print to File (PDF)";

// A black-and-white printer prints the frame's caption in black.
bool printer_black_and_white(const QPrinter& printer);

// Tests put a PDF printer in place; it is the current printer until replaced, and never follows the
// default. Empty: back to a printer that follows the system's default.
void replace_current_printer(std::unique_ptr<QPrinter> printer);

}  // namespace runora
