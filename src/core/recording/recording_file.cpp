/*
 * Wraps a POSIX file descriptor for recordings. open maps each Mode to open flags and accepts only
 * regular files. Reads and writes loop over pread and pwrite until the whole range is done. Every
 * errno is turned into a Failure carrying a number the error report knows. Writes, truncation,
 * truncating opens and removals first consult write_cut.h, and both syncs are skipped when
 * write_cut.h reports syncs as skipped.
 */
#include "recording/recording_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>

#include "infra/failure.h"
#include "recording/write_cut.h"

namespace runora {

namespace {

constexpr int kPermissionDenied = 70;
constexpr int kInputPastEnd = 62;

// The checks run in order and later matches override earlier ones. Any errno not listed becomes
// path_access; the message joins the action, the path and strerror's text.
[[noreturn]] void throw_errno(const std::string& what, const std::string& path, int error) {
  int number = failure_number::path_access;
  if (error == ENOENT) number = failure_number::file_not_found;
  if (error == EACCES || error == EPERM || error == EROFS) number = kPermissionDenied;
  // A file-size limit or a quota ends a recording as a full disk does.
  if (error == EIO || error == ENOSPC || error == EFBIG || error == EDQUOT) number = failure_number::io_error;
  throw Failure(number, what + " " + path + ": " + std::strerror(error));
}

// A file-size limit (ulimit -f) would otherwise kill the program with SIGXFSZ in the middle of an
// append; ignored, the write fails with EFBIG and takes the full-disk path: the half record is cut
// off and the recording keeps its whole records.
void ignore_file_size_signal() {
  static std::once_flag once;
  std::call_once(once, [] { std::signal(SIGXFSZ, SIG_IGN); });
}

}  // namespace

// A failed stat gives false, so a missing file is not read-only. The cheap mode-bit test comes
// first, then the mount flags, then this user's access.
bool recording_is_read_only(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
  struct statvfs fs {};
  if (::statvfs(path.c_str(), &fs) == 0 && (fs.f_flag & ST_RDONLY) != 0) return true;
  return ::access(path.c_str(), W_OK) != 0;
}

RecordingFile::~RecordingFile() { close(); }

void RecordingFile::open(const std::string& path, Mode mode) {
  // Closes any file already open, so reopening one object never leaks the earlier descriptor.
  close();
  int flags = O_CLOEXEC;
  switch (mode) {
    case Mode::ReadWrite: flags |= O_RDWR; break;
    case Mode::ReadWriteCreate: flags |= O_RDWR | O_CREAT; break;
    case Mode::ReadWriteTruncate: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
    case Mode::ReadOnly: flags |= O_RDONLY; break;
  }
  if (mode != Mode::ReadOnly) ignore_file_size_signal();
  // A truncating open erases the file's bytes, so it is checked against a test cut just as
  // truncate and remove are.
  if (mode == Mode::ReadWriteTruncate) require_no_cut();
  const int fd = ::open(path.c_str(), flags, 0644);
  if (fd < 0) throw_errno("Cannot open", path, errno);
  struct stat st {};
  // Directories and devices are refused after opening. The descriptor is closed before throwing,
  // and the object stays closed.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw Failure(failure_number::path_access, "Not a regular file: " + path);
  }
  fd_ = fd;
  // Only a successful open sets the state, so a failed open leaves fd_ at -1.
  writable_ = mode != Mode::ReadOnly;
  path_ = path;
}

void RecordingFile::close() noexcept {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  writable_ = false;
}

std::int64_t RecordingFile::length() const {
  struct stat st {};
  // A closed file reports EBADF instead of calling fstat on -1.
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) throw_errno("Cannot measure", path_, fd_ < 0 ? EBADF : errno);
  return static_cast<std::int64_t>(st.st_size);
}

void RecordingFile::read_at(std::int64_t offset, std::span<std::uint8_t> bytes) const {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // pread may return fewer bytes than asked, so the loop continues from the new position. EINTR
    // simply retries.
    const ssize_t n = ::pread(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset) +
                                                                              static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      throw_errno("Cannot read", path_, errno);
    }
    // Zero bytes means the file ended before the range was filled.
    if (n == 0) throw Failure(kInputPastEnd, "Input past end of file");
    done += static_cast<std::size_t>(n);
  }
}

void RecordingFile::write_at(std::int64_t offset, std::span<const std::uint8_t> bytes) {
  // Asks how many of these bytes may reach the disk before a test cut. Normally that is all of
  // them.
  const auto allowed = static_cast<std::size_t>(
      bytes_allowed_before_cut(path_, offset, static_cast<std::int64_t>(bytes.size())));
  std::size_t done = 0;
  while (done < allowed) {
    const ssize_t n = ::pwrite(fd_, bytes.data() + done, allowed - done, static_cast<off_t>(offset) +
                                                                         static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      throw_errno("Cannot write", path_, errno);
    }
    done += static_cast<std::size_t>(n);
  }
  // After writing exactly the allowed prefix, throws WriteCut. The file then holds what a cut at
  // that byte would leave.
  if (allowed < bytes.size()) throw WriteCut();
}

void RecordingFile::truncate(std::int64_t length) {
  require_no_cut();
  if (::ftruncate(fd_, static_cast<off_t>(length)) != 0) throw_errno("Cannot truncate", path_, errno);
}

void RecordingFile::remove(const std::string& path) {
  require_no_cut();
  // ENOENT is ignored, so removing an already missing file succeeds.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) throw_errno("Cannot remove", path, errno);
}

void RecordingFile::sync_folder(const std::string& folder) {
  if (syncs_skipped()) return;
  // An empty folder name means the current directory. The fsync result is ignored.
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;  // a folder that cannot be opened for syncing is not a failed write
  (void)::fsync(fd);
  ::close(fd);
}

void RecordingFile::sync() {
  if (syncs_skipped()) return;  // a test replaying cuts (write_cut.h)
  if (::fsync(fd_) != 0) throw_errno("Cannot sync", path_, errno);
}

}  // namespace runora
