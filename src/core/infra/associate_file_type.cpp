/*
 * Registers the recording type with the desktop for this user. Two files are written atomically
 * under the data root, which is derived from the program's data folder, then two commands run
 * through a replaceable runner. A folder failure is shown and work goes on; a failed file write
 * stops at once; a failed command is shown and the result becomes false.
 */
#include "infra/associate_file_type.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "infra/atomic_file.h"
#include "infra/init_globals.h"
#include "platform/prompter.h"

extern char** environ;

namespace runora {
namespace {

// Escapes the four characters that matter in element text and double-quoted attributes; the
// apostrophe is kept because every attribute here uses double quotes.
std::string xml_escaped(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// Desktop entry values may not hold line breaks.
std::string one_line(std::string s) {
  for (char& c : s)
    if (c == '\n' || c == '\r') c = ' ';
  return s;
}

}  // namespace

// Spawns argv[0] by PATH search with this process's environment and waits for it. A wait
// interrupted by a signal is retried, and a child ended by a signal counts as -1.
int run_command(const std::vector<std::string>& argv) {
  if (argv.empty()) return -1;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string xdg_data_home() {
  // The data root is the parent of the program's own data folder, so ".../share/runora" gives
  // ".../share".
  const std::string folder = local_app_data_folder();  // ".../runora"
  return std::filesystem::path(folder).parent_path().string();
}

std::string mime_package_text(const FileAssociation& a) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
         "  <mime-type type=\"" + xml_escaped(a.type_name) + "\">\n"
         "    <comment>" + xml_escaped(a.description) + "</comment>\n"
         "    <glob pattern=\"*" + xml_escaped(a.extension) + "\"/>\n"
         "  </mime-type>\n"
         "</mime-info>\n";
}

std::string desktop_exec_argument(const std::string& path) {
  // Quoted argument rules of the Exec key: '"', '`', '$' and '\' are backslash-escaped inside
  // double quotes, '%' is doubled; then the string-value rule doubles every backslash again.
  std::string quoted = "\"";
  for (char c : path) {
    // For example /a$b first becomes "/a\$b" in quotes, then "/a\\$b" once the string-value rule
    // doubles the backslash.
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    if (c == '%') quoted += '%';
    quoted += c;
  }
  quoted += '"';
  std::string value;
  for (char c : quoted) {
    if (c == '\\') value += '\\';
    value += c;
  }
  return value;
}

std::string desktop_entry_text(const FileAssociation& a) {
  std::string text =
      "[Desktop Entry]\n"
      "Type=Application\n"
      "Name=Runora HDMI\n"
      "Comment=" + one_line(a.description) + "\n"
      "Exec=" + desktop_exec_argument(one_line(a.executable)) + " %f\n"
      "MimeType=" + one_line(a.type_name) + ";\n"
      "Terminal=false\n";
  std::error_code ec;
  // The icon key is added only for an existing regular file; an error from the check counts as
  // absent.
  if (!a.icon_path.empty() && std::filesystem::is_regular_file(a.icon_path, ec)) {
    text += "Icon=" + one_line(a.icon_path) + "\n";
  }
  return text;
}

bool Associate_File_Type(const FileAssociation& association, const CommandRunner& runner) {
  const std::string data = xdg_data_home();
  if (data.empty()) {
    prompter().message("Error: Creating Key!");
    return false;
  }
  bool all_well = true;
  const std::filesystem::path packages = std::filesystem::path(data) / "mime" / "packages";
  const std::filesystem::path applications = std::filesystem::path(data) / "applications";
  // Both folders are tried even when the first fails, so each failure is shown.
  for (const auto& folder : {packages, applications}) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
      prompter().message("Error: Creating Key!");
      all_well = false;
    }
  }
  const struct {
    std::filesystem::path path;
    std::string text;
  } files[] = {
      {packages / "runora-xw3.xml", mime_package_text(association)},
      {applications / "runora.desktop", desktop_entry_text(association)},
  };
  // A file that cannot be written returns at once, so neither command runs on an incomplete
  // registration.
  for (const auto& f : files) {
    if (write_file_atomically(f.path.string(), f.text, 0644) != 0) {
      prompter().message("Error Setting String Value!");
      return false;
    }
  }
  const std::vector<std::vector<std::string>> commands = {
      {"update-mime-database", (std::filesystem::path(data) / "mime").string()},
      {"xdg-mime", "default", "runora.desktop", association.type_name},
  };
  for (const auto& argv : commands) {
    if (runner(argv) != 0) {
      prompter().message("Could not run " + argv[0] + "; the file type may not open with this program yet.");
      all_well = false;
    }
  }
  return all_well;
}

}  // namespace runora
