#pragma once
// Associate_File_Type: registers the recording file type with the desktop for this user, so that
// opening a recording in the file manager starts this program with its path. Writes a
// shared-mime-info package and a desktop entry under the user's data folder, then refreshes the
// MIME database and makes this program the default for the type.
#include <functional>
#include <string>
#include <vector>

namespace runora {

inline constexpr const char* kRecordingMimeType = "application/x-runora-recording";

struct FileAssociation {
  std::string extension;     // ".xw3"
  std::string executable;    // absolute path of the program
  std::string type_name;     // MIME type, kRecordingMimeType
  std::string description;   // "Runora data file"
  std::string icon_path;     // written only when the file exists
};

// Runs a command (argv[0] searched in PATH) and returns its exit status; -1 when it could not be
// started. Replaceable for tests.
using CommandRunner = std::function<int(const std::vector<std::string>& argv)>;
int run_command(const std::vector<std::string>& argv);

// The user's data root: $XDG_DATA_HOME when absolute, else ~/.local/share.
std::string xdg_data_home();

// Texts of the two files, for tests.
std::string mime_package_text(const FileAssociation& a);
std::string desktop_entry_text(const FileAssociation& a);
// A path as one argument of a desktop entry's Exec line.
std::string desktop_exec_argument(const std::string& path);

// Writes <data>/mime/packages/runora-xw3.xml and <data>/applications/runora.desktop, then runs
// update-mime-database and "xdg-mime default runora.desktop <type>". A folder that cannot be
// made shows "Error: Creating Key!" and the next steps still run; a file that cannot be written
// shows "Error Setting String Value!" and the remaining steps are skipped; a command that fails
// shows which one. True when every step worked.
bool Associate_File_Type(const FileAssociation& association, const CommandRunner& runner = run_command);

}  // namespace runora
