#include "recording/recording_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "infra/failure.h"

namespace runora {

namespace {

constexpr int kPermissionDenied = 70;
constexpr int kInputPastEnd = 62;

[[noreturn]] void throw_errno(const std::string& what, const std::string& path, int error) {
  int number = failure_number::path_access;
  if (error == ENOENT) number = failure_number::file_not_found;
  if (error == EACCES || error == EPERM || error == EROFS) number = kPermissionDenied;
  if (error == EIO || error == ENOSPC) number = failure_number::io_error;
  throw Failure(number, what + " " + path + ": " + std::strerror(error));
}

}  // namespace

RecordingFile::~RecordingFile() { close(); }

void RecordingFile::open(const std::string& path, Mode mode) {
  close();
  int flags = O_CLOEXEC;
  switch (mode) {
    case Mode::ReadWrite: flags |= O_RDWR; break;
    case Mode::ReadWriteCreate: flags |= O_RDWR | O_CREAT; break;
    case Mode::ReadWriteTruncate: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
    case Mode::ReadOnly: flags |= O_RDONLY; break;
  }
  const int fd = ::open(path.c_str(), flags, 0644);
  if (fd < 0) throw_errno("Cannot open", path, errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw Failure(failure_number::path_access, "Not a regular file: " + path);
  }
  fd_ = fd;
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
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) throw_errno("Cannot measure", path_, fd_ < 0 ? EBADF : errno);
  return static_cast<std::int64_t>(st.st_size);
}

void RecordingFile::read_at(std::int64_t offset, std::span<std::uint8_t> bytes) const {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pread(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset) +
                                                                              static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      throw_errno("Cannot read", path_, errno);
    }
    if (n == 0) throw Failure(kInputPastEnd, "Input past end of file");
    done += static_cast<std::size_t>(n);
  }
}

void RecordingFile::write_at(std::int64_t offset, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset) +
                                                                               static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      throw_errno("Cannot write", path_, errno);
    }
    done += static_cast<std::size_t>(n);
  }
}

void RecordingFile::truncate(std::int64_t length) {
  if (::ftruncate(fd_, static_cast<off_t>(length)) != 0) throw_errno("Cannot truncate", path_, errno);
}

void RecordingFile::sync() {
  if (::fsync(fd_) != 0) throw_errno("Cannot sync", path_, errno);
}

}  // namespace runora
