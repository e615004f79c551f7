#pragma once
// The text of the About window: the program, its version and build, the libraries it runs on with
// their versions, and the machine as the error report describes it. Plain text, so that a support
// call can be given all of it in one paste.
#include <string>
#include <vector>

#include "infra/error_report_text.h"

namespace runora {

// The program's name as the About window shows it.
inline constexpr const char* kAboutProgramName = "Runora dog race timing";

struct LibraryVersion {
  std::string name;     // "pugixml"
  std::string version;  // "1.13"; may carry a note such as "(built with 6.4.2)"
};

// The libraries of the core: pugixml and libjpeg-turbo, as this program was compiled against.
std::vector<LibraryVersion> core_library_versions();

// "1.13" from pugixml's version number 1130; "2.1.5" from libjpeg-turbo's 2001005.
std::string pugixml_version_text(int number);
std::string libjpeg_turbo_version_text(long number);

struct AboutFacts {
  ErrorReportFacts report;           // version, build date, program file date and folder, machine
  std::string executable_path;       // the running program file
  std::string cpu_description;       // "CPU= 6 8 core 3.6GHz"
  std::string memory_text;           // "15.58 GB (73% Free)"
  std::string board_backend;         // "Track simulator"
  std::vector<LibraryVersion> libraries;
};

// Lines separated by "\n": name, version and build, libraries, board, system.
std::string about_text(const AboutFacts& facts);

}  // namespace runora
