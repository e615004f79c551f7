#include "infra/init_globals.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "infra/class_memstatus_2.h"
#include "infra/get_cpu_info.h"
#include "infra/module_os_version.h"
#include "infra/program_globals.h"
#include "infra/settings_store.h"

namespace runora {
namespace {

bool absolute(const char* p) { return p != nullptr && p[0] == '/'; }

std::string home_folder() {
  const char* home = std::getenv("HOME");
  if (absolute(home)) return home;
  std::vector<char> buffer(16384);
  passwd pw{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found && absolute(found->pw_dir)) {
    return found->pw_dir;
  }
  return {};
}

std::string computer_name() {
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return {};
  return std::string(name);  // cut at the first NUL, at most 255 characters
}

std::string executable_path() {
  std::error_code ec;
  const auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.string();
}

std::string strip_trailing_slashes(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

}  // namespace

std::string local_app_data_folder() {
  const char* data_home = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is invalid and is to be ignored.
  if (absolute(data_home)) return strip_trailing_slashes(data_home) + "/runora";
  const std::string home = home_folder();
  if (home.empty()) return {};
  return strip_trailing_slashes(home) + "/.local/share/runora";
}

void Check_Bitness() {
  ProgramGlobals& g = globals();
  g.os_bitness = read_setting("Settings", "osbitness", "N/A");
  if (g.os_bitness == "N/A") {
    g.os_bitness = GetOsBitness();
    write_setting("Settings", "osbitness", g.os_bitness);
  }
  g.cpu_bitness = read_setting("Settings", "cpubitness", "N/A");
  if (g.cpu_bitness == "N/A") {
    g.cpu_bitness = Get_CPU_Bitness();
    write_setting("Settings", "cpubitness", g.cpu_bitness);
  }
}

void Init_Globals() {
  ProgramGlobals& g = globals();
  if (g.initialized) return;
  g.memory_text = Class_Memstatus_2().Mem_Tot_phys();
  g.program_title = "Runora_HDMI";
  g.version_text = std::to_string(RUNORA_VERSION_MAJOR) + "." + std::to_string(RUNORA_VERSION_MINOR) + "." +
                   std::to_string(RUNORA_VERSION_PATCH);
  g.computer_name = computer_name();
  g.executable_path = executable_path();
  g.program_folder = std::filesystem::path(g.executable_path).parent_path().string();

  g.app_data_folder = local_app_data_folder();
  if (g.app_data_folder.empty()) {
    // No home folder at all: an absolute path that is never created, so that every write ends
    // in the write-failure message instead of landing in whatever the working folder is.
    g.app_data_folder = "/The folder does not exist";
  } else {
    // A folder that cannot be made shows up at the first write, with its reason.
    std::error_code ec;
    std::filesystem::create_directories(g.app_data_folder, ec);
  }
  g.ini_file_path = g.app_data_folder + "/" + g.program_title + ".ini";
  g.event_files_folder = g.app_data_folder + "/Runora Event Files/";

  Get_CPU_Info();
  Check_Bitness();
  g.initialized = true;
}

void reset_globals_for_tests() { globals() = ProgramGlobals{}; }

}  // namespace runora
