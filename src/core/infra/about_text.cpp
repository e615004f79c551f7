/*
 * Composes the About window text from AboutFacts and turns the compiled-in pugixml and
 * libjpeg-turbo version numbers into dotted text.
 */
#include "infra/about_text.h"

#include <jconfig.h>
#include <pugixml.hpp>

namespace runora {

std::string pugixml_version_text(int number) {
  // 1130 is 1.13; from 1.10 on the minor part has two digits.
  return std::to_string(number / 1000) + "." + std::to_string(number % 1000 / 10);
}

// For 2001005: 2001005/1000000 = 2, 2001005/1000 % 1000 = 1 and 2001005 % 1000 = 5, giving
// "2.1.5".
std::string libjpeg_turbo_version_text(long number) {
  return std::to_string(number / 1000000) + "." + std::to_string(number / 1000 % 1000) + "." +
         std::to_string(number % 1000);
}

std::vector<LibraryVersion> core_library_versions() {
  return {{"pugixml", pugixml_version_text(PUGIXML_VERSION)},
          {"libjpeg-turbo", libjpeg_turbo_version_text(LIBJPEG_TURBO_VERSION_NUMBER)}};
}

std::string about_text(const AboutFacts& f) {
  const ErrorReportFacts& r = f.report;
  // An empty bitness adds nothing; "64" adds ", 64 bit".
  auto bits = [](const std::string& b) { return b.empty() ? std::string() : ", " + b + " bit"; };
  std::string t;
  t += std::string(kAboutProgramName) + "\n";
  t += "Version " + r.version_text + ", built " + r.compile_date + "\n";
  t += "Program file: " + f.executable_path;
  // The file date is left out when it is unknown, rather than printing a bare ", dated".
  if (!r.file_date.empty()) t += ", dated " + r.file_date;
  t += "\n\nLibraries:\n";
  // Each library goes on its own line, indented two spaces, in the order the facts list them.
  for (const LibraryVersion& lib : f.libraries) t += "  " + lib.name + " " + lib.version + "\n";
  t += "  Board: " + f.board_backend + "\n";
  t += "\nSystem:\n";
  t += "  Computer name: " + r.computer_name + "\n";
  t += "  Processor: " + f.cpu_description + bits(r.cpu_bitness) + "\n";
  t += "  Memory: " + f.memory_text + "\n";
  t += "  Operating system: " + r.windows_version + bits(r.os_bitness) + "\n";
  t += "  Program folder: " + r.program_folder + "\n";
  return t;
}

}  // namespace runora
