#pragma once
// The seven lines of an error report: when and which program, the failure, where it happened,
// the routine's own information, the program folder, how long the program has run, the machine.
#include <cstdint>
#include <string>

#include "infra/error_handler.h"
#include "infra/text_array.h"

namespace runora {

// What the report says about the program and the machine besides the failure itself.
struct ErrorReportFacts {
  std::string now_text;        // "yyyy-mm-dd hh:nn:ss"
  std::string program_title;   // "Runora_HDMI"
  std::string version_text;    // "1.0.0"
  std::string compile_date;    // "yyyy-mm-dd hh:nn"
  std::string file_date;       // modification time of the program file, default date text
  std::string program_folder;
  std::int32_t runtime_mill = 0;  // since the main window loaded
  std::string computer_name;
  std::string windows_version;
  std::string cpu_bitness;
  std::string os_bitness;
};

// The facts as they are now: globals(), the clock and the program file.
ErrorReportFacts current_report_facts();

// Writes entries 1 to 7 of `texts` (the others are left as they are).
void fill_report_text(ReportTexts& texts, const FailureRecord& failure, const ErrorReportFacts& facts);

}  // namespace runora
