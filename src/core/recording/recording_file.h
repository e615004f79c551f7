#pragma once
// An open recording file on disk: positioned reads and writes of whole byte ranges, its length,
// and a sync that returns only when written bytes are on the disk. Failures throw Failure with the
// file-access numbers the error report knows.
//
// Every byte the recording writer puts on the disk, and every file it cuts short or removes, goes
// through this class, so a test can cut the writer off at any byte (write_cut.h) and replay what a
// power cut or a kill would leave.
#include <cstdint>
#include <span>
#include <string>

namespace runora {

// Whether a recording may not be written: no write permission bit for anyone (the file's read-only
// attribute, which holds for root as well), a file system mounted read-only, or no write access for
// this user. A missing file is not read-only.
bool recording_is_read_only(const std::string& path);

class RecordingFile {
 public:
  enum class Mode { ReadWrite, ReadWriteCreate, ReadWriteTruncate, ReadOnly };

  RecordingFile() = default;
  ~RecordingFile();
  RecordingFile(const RecordingFile&) = delete;
  RecordingFile& operator=(const RecordingFile&) = delete;

  // Opens path; throws Failure (53 file not found, 70 permission denied, 75 other access errors).
  void open(const std::string& path, Mode mode);
  void close() noexcept;
  bool is_open() const { return fd_ >= 0; }
  bool writable() const { return writable_; }

  std::int64_t length() const;
  // Reads exactly bytes.size() bytes at offset; throws Failure 62 "Input past end of file" when the
  // file ends first and 57 on a device error.
  void read_at(std::int64_t offset, std::span<std::uint8_t> bytes) const;
  void write_at(std::int64_t offset, std::span<const std::uint8_t> bytes);
  // Cuts the file to `length` bytes (drops a record that was only partly written).
  void truncate(std::int64_t length);
  // Flushes written bytes and the file's length to the disk.
  void sync();

  // Removes a file the writer made (a journal, a failed new recording); a missing file is no error.
  static void remove(const std::string& path);
  // Makes a file's creation or removal in `folder` durable.
  static void sync_folder(const std::string& folder);

 private:
  int fd_ = -1;
  bool writable_ = false;
  std::string path_;
};

}  // namespace runora
