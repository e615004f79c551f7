/*
 * Reads, checks and saves the event file on disk. read_bounded_file opens the file without
 * blocking, accepts only a regular, non-empty file within the size limit, and reads it whole.
 * load_event_file passes those bytes to EventDocument::load, and Validate_XML_file reports a
 * missing file before answering. XML_to_File refuses a missing path or a read-only file,
 * serialises the document, and replaces the target through write_file_atomically, keeping the old
 * file's permission bits.
 */
#include "event/event_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "event/event_document.h"
#include "infra/atomic_file.h"
#include "infra/error_handler.h"
#include "infra/error_locations.h"
#include "infra/failure.h"
#include "infra/trace.h"
#include "platform/prompter.h"

namespace runora {
namespace {


// Closes the descriptor when it leaves scope, so every early return in read_bounded_file releases
// it.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

BoundedRead read_bounded_file(const std::string& path, std::uintmax_t max_bytes) {
  BoundedRead r;
  // O_NONBLOCK: opening a pipe someone put in place of the file must not wait for a writer.
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) {
    // ENOTDIR means a directory part of the path is not a directory, which also counts as missing.
    r.check = errno == ENOENT || errno == ENOTDIR ? EventFileCheck::Missing : EventFileCheck::Unreadable;
    return r;
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) {
    r.check = EventFileCheck::Unreadable;
    return r;
  }
  // Anything that's not a regular file doesn't have a coherent length.
  if (!S_ISREG(st.st_mode)) {
    r.check = EventFileCheck::NotRegular;
    return r;
  }
  if (st.st_size == 0) {
    r.check = EventFileCheck::Empty;
    return r;
  }
  if (static_cast<std::uintmax_t>(st.st_size) > max_bytes) {
    r.check = EventFileCheck::TooLarge;
    return r;
  }
  // One byte more than allowed is asked for, so a file growing while it is read is noticed.
  r.bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
  std::size_t got = 0;
  while (got < r.bytes.size()) {
    const ssize_t n = ::read(fd.get(), r.bytes.data() + got, r.bytes.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      r.bytes.clear();
      r.check = EventFileCheck::Unreadable;
      return r;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  // got can be below the stated size when the file shrank, and the result is what was actually
  // read.
  r.bytes.resize(got);
  // More than max_bytes arriving means the file grew past the limit after fstat.
  if (got > max_bytes) {
    r.bytes.clear();
    r.check = EventFileCheck::TooLarge;
  } else {
    r.check = got == 0 ? EventFileCheck::Empty : EventFileCheck::Valid;
  }
  return r;
}

EventFileCheck load_event_file(const std::string& path, EventDocument& doc) {
  // The document is cleared first, so any failing check leaves it empty.
  doc.clear();
  BoundedRead file = read_bounded_file(path, kEvent_file_max_bytes);
  if (file.check != EventFileCheck::Valid) return file.check;
  return doc.load(file.bytes) ? EventFileCheck::Valid : EventFileCheck::NotXml;
}

bool Validate_XML_file(const std::string& path) {
  EventDocument doc;
  const EventFileCheck check = load_event_file(path, doc);
  if (check == EventFileCheck::Missing) {
    report_failure(kModule_dependant, "Validate_XML_file",
                   Failure(failure_number::file_not_found, "File not found: " + path));
  }
  return check == EventFileCheck::Valid;
}

bool event_file_read_only(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  // With no write bit at all the file is taken as read-only, even for a privileged user for whom
  // access would succeed.
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
  return ::access(path.c_str(), W_OK) != 0;
}

EventSaveOutcome XML_to_File(const EventDocument& doc, const std::string& path) {
  if (path.empty() || path == "N/A") return EventSaveOutcome::NoPath;
  if (event_file_read_only(path)) {
    prompter().message("Event file is Read-Only!\r\n" + path);
    return EventSaveOutcome::ReadOnly;
  }
  const std::string bytes = doc.serialise();
  if (bytes.empty()) {
    Trace_Text("*XML_to_File  no XML!");
    return EventSaveOutcome::NoXml;
  }
  Trace_Text("*XML_to_File 1");
  // The race card is replaced as a whole: a sibling file is written and renamed over it. A link
  // is followed, so the link stays and its target gets the new card.
  std::error_code ec;
  std::string target = path;
  if (std::filesystem::is_symlink(path, ec)) {
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, ec);
    // If the link cannot be resolved, the link path itself is replaced.
    if (!ec) target = resolved.string();
  }
  // A new file gets 0644; an existing one keeps all its permission bits, including setuid, setgid
  // and sticky.
  mode_t mode = 0644;
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) mode = st.st_mode & 07777;
  Trace_Text("*XML_to_File 2");
  const int err = write_file_atomically(target, bytes, mode);
  // err is an errno value, turned into text for the failure message.
  if (err != 0) {
    throw Failure(failure_number::path_access,
                  "Path/File access error: " + path + " (" + std::strerror(err) + ")");
  }
  Trace_Text("*XML_to_File 3");
  return EventSaveOutcome::Saved;
}

std::string invalid_event_file_text(const std::string& path) {
  return "Invalid Event File! " + path;
}

}  // namespace runora
