/*
 * Collects the facts of an error report from globals(), the clock and the program file's
 * modification time. fill_report_text then formats these facts together with the failure into
 * entries 0 to 6 of a report text array. The caller gathers the facts with current_report_facts
 * and passes them to fill_report_text.
 */
#include "infra/error_report_text.h"

#include <sys/stat.h>

#include <ctime>

#include "infra/date_text.h"
#include "infra/program_globals.h"
#include "platform/clock.h"
#include "timing/display_mill_time.h"

namespace runora {

ErrorReportFacts current_report_facts() {
  const ProgramGlobals& g = globals();
  ErrorReportFacts f;
  f.now_text = default_date_time_text(std::time(nullptr));
  f.program_title = g.program_title;
  f.version_text = g.version_text;
  f.compile_date = compile_date_text();
  struct stat st {};
  // An unset path or a failed stat leaves the file date empty.
  if (!g.executable_path.empty() && ::stat(g.executable_path.c_str(), &st) == 0) {
    f.file_date = default_date_time_text(st.st_mtime);
  }
  f.program_folder = g.program_folder;
  // The run time is the millisecond clock now minus the start value stored in globals, taken
  // through mill_diff.
  f.runtime_mill = mill_diff(timeGetTime(), g.program_start_mill);
  f.computer_name = g.computer_name;
  f.windows_version = g.windows_version;
  f.cpu_bitness = g.cpu_bitness;
  f.os_bitness = g.os_bitness;
  return f;
}

// Only indexes 0 to 6 are written; the array's other entries keep what they held.
void fill_report_text(ReportTexts& texts, const FailureRecord& failure, const ErrorReportFacts& f) {
  texts[0] = f.now_text + " " + f.program_title + ", Program version " + f.version_text + " rm0 " +
             "Compile date: " + f.compile_date + " Filedate: " + f.file_date;
  texts[1] = "error description: " + std::to_string(failure.number) + ", " + failure.description;
  texts[2] = "Location of error: " + failure.location + ", line: " + std::to_string(failure.line);
  texts[3] = "Routine specific information: " + failure.info;
  texts[4] = "App.path = " + f.program_folder;
  texts[5] = "Program runtime = " + Display_Mill_Time(f.runtime_mill, false);
  texts[6] = "PC name = " + f.computer_name + ", Windows version: " + f.windows_version + " CPU = " + f.cpu_bitness +
             " OS = " + f.os_bitness;
}

}  // namespace runora
