/*
 * Supports the fuzz targets. A scratch folder for this process is made on first use and removed at
 * exit. A prompter and sinks, installed once, swallow dialogs, error reports and event-log lines.
 * InputReader cuts fields off the front of the fuzzer's bytes and yields zero or empty once they
 * run out.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "infra/error_handler.h"
#include "recording/recording_event_log.h"
#include "recording/write_cut.h"

namespace runora::fuzz {

namespace {

std::filesystem::path& scratch_folder() {
  // Built once, on the first call. The process id keeps parallel fuzzing processes apart, and the
  // exit handler reuses the built path; its error_code keeps a failed removal from throwing at
  // exit.
  static std::filesystem::path folder = [] {
    // Memory-backed where there is such a folder: every input is written to a file and opened.
    const char* base = std::getenv("TMPDIR");
    // A non-empty TMPDIR wins; otherwise /dev/shm if it is a directory, else /tmp.
    const std::filesystem::path root =
        base && *base ? base : (std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp");
    std::filesystem::path p = root / ("runora-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(p);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(scratch_folder(), ec);
    });
    return p;
  }();
  return folder;
}

}  // namespace

ScriptedPrompter& quiet_program() {
  // Installed once per process, but emptied on every call, so a target must push its answers after
  // calling this.
  static std::shared_ptr<ScriptedPrompter> prompter = [] {
    auto p = std::make_shared<ScriptedPrompter>();
    install_prompter(p);
    install_error_report_sink([](const FailureRecord&) {});
    install_recording_event_log([](const std::string&) {});
    // Syncs wait for the disk and change nothing a fuzzer can see.
    skip_syncs(true);
    return p;
  }();
  prompter->shown.clear();
  prompter->kinds.clear();
  prompter->answers.clear();
  prompter->inputs.clear();
  prompter->beeps = 0;
  return *prompter;
}

std::string scratch_path(const std::string& name) { return (scratch_folder() / name).string(); }

void write_bytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Past the end it returns 0 without advancing, so at_ never passes size_.
std::uint8_t InputReader::byte() { return at_ < size_ ? data_[at_++] : 0; }

std::uint16_t InputReader::u16() {
  const std::uint16_t low = byte();
  // Little-endian: bytes 0x34 then 0x12 give 0x1234.
  return static_cast<std::uint16_t>(low | (byte() << 8));
}

std::string InputReader::text(std::size_t max) {
  std::size_t length = u16();
  // An over-long length folds into 0..max: with max 24, 1000 becomes 1000 % 25 = 0. It is then
  // clipped to the bytes left.
  if (length > max) length %= (max + 1);
  if (length > size_ - at_) length = size_ - at_;
  std::string out(reinterpret_cast<const char*>(data_ + at_), length);
  at_ += length;
  return out;
}

std::string_view InputReader::rest() const {
  // Does not advance, so a later field read starts at the same place.
  return {reinterpret_cast<const char*>(data_ + at_), size_ - at_};
}

}  // namespace runora::fuzz
