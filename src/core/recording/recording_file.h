#pragma once
// An open recording file on disk: positioned reads and writes of whole byte ranges, its length,
// and a sync that returns only when written bytes are on the disk. Failures throw Failure with the
// file-access numbers the error report knows.
#include <cstdint>
#include <span>
#include <string>

namespace runora {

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

 private:
  int fd_ = -1;
  bool writable_ = false;
  std::string path_;
};

}  // namespace runora
