/*
 * Names the results file beside a recording and writes it only when its content would change.
 * holds_exactly compares the file on disk with the new bytes; write_results_file calls it first
 * and skips the write on a match, otherwise replaces the file through write_file_atomically. The
 * outcome tells Written, Unchanged or Failed with the error number.
 */
#include "results_out/results_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>

#include "infra/atomic_file.h"

namespace runora {
namespace {

// True when the file at `path` holds exactly `bytes`; never reads more than one byte past them.
bool holds_exactly(const std::string& path, std::string_view bytes) {
  // O_NONBLOCK keeps the open from waiting when the path is a fifo; a missing or unreadable file
  // simply counts as different.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  // The sizes are compared before reading, so a file of another length is never read; an empty
  // file matches empty bytes.
  bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::size_t>(st.st_size) == bytes.size();
  std::string held(bytes.size(), '\0');
  std::size_t done = 0;
  while (same && done < held.size()) {
    const ssize_t n = ::read(fd, held.data() + done, held.size() - done);
    if (n <= 0) {
      same = false;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return same && held == bytes;
}

}  // namespace

std::string results_file_path(const std::string& recording_path) {
  std::filesystem::path p(recording_path);
  std::string ext = p.extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The extension is compared lower-cased, so ".XW3" is removed too; any other extension stays, as
  // in "a.dat.results.json".
  if (ext == ".xw3") p.replace_extension();
  return p.string() + ".results.json";
}

ResultsFileOutcome write_results_file(const std::string& recording_path, std::string_view json) {
  const std::string path = results_file_path(recording_path);
  if (holds_exactly(path, json)) return {ResultsFileWrite::Unchanged, 0};
  const int err = write_file_atomically(path, json, 0644);
  if (err != 0) return {ResultsFileWrite::Failed, err};
  return {ResultsFileWrite::Written, 0};
}

}  // namespace runora
