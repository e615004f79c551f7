#pragma once
// The program-wide values fixed once at start-up (Init_Globals): names, folders, the settings
// file's path and the description of the machine that recordings and reports carry.
#include <cstdint>
#include <string>

namespace runora {

struct ProgramGlobals {
  std::string program_title = "Runora_HDMI";  // base name of the settings file and the logs
  std::string version_text;                   // "major.minor.revision"
  std::string computer_name;                  // at most 255 characters
  std::string executable_path;                // the running program file
  std::string program_folder;                 // its folder, no trailing "/" ("App.path")
  std::string app_data_folder;                // the user's data folder for Runora, no trailing "/"
  std::string ini_file_path;                  // g_ini_File_Path: app_data_folder + "/Runora_HDMI.ini"
  std::string event_files_folder;             // app_data_folder + "/Runora Event Files/"
  std::string cpu_description;                // "CPU= 6 8 core 3.6GHz"
  std::string memory_text;                    // "15.58 GB (73% Free)"
  std::string windows_version;                // operating system caption, or "Unknown OS"
  std::string os_bitness;                     // "64"
  std::string cpu_bitness;                    // "64"
  std::int32_t program_start_mill = 0;        // g_Program_start_mill, taken when the main window loads
  bool initialized = false;
};

ProgramGlobals& globals();

// Where the program's files live: the error log and the event log.
std::string error_log_path();  // app_data_folder + "/Runora_errlog.txt"
std::string event_log_path();  // app_data_folder + "/Runora_eventlog.txt"

}  // namespace runora
