#pragma once
// Test seam of the recording writer: cuts its writes off after a chosen number of bytes, as a power
// cut or a kill would. From the cut on, the writer's process is as good as dead for the disk: the
// write that reaches the cut puts only the bytes before it on the disk, and it and every later
// write, cut or removal throw WriteCut and change nothing. Only tests arm it.
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace runora {

class WriteCut : public std::runtime_error {
 public:
  WriteCut() : std::runtime_error("The recording writer was cut off") {}
};

// One write as the writer issued it (before any cut).
struct WriteRecord {
  std::string path;
  std::int64_t offset = 0;
  std::int64_t size = 0;
};

// Lets `bytes` more bytes through, then cuts; nothing disarms it.
void arm_write_cut(std::int64_t bytes);
void disarm_write_cut();
bool write_cut_reached();
// Syncs are skipped while a cut is armed or while a test turns them off: a cut stands for a kill,
// and what a kill leaves on the disk does not depend on syncs; replaying hundreds of cuts must not
// wait for the disk hundreds of times.
bool syncs_skipped();
void skip_syncs(bool skip);

// Sees every write the writer issues, cut or not (tests note where records and headers went).
void observe_recording_writes(std::function<void(const WriteRecord&)> observer);

// The writer's one way to the disk (recording_file.cpp): how many of `size` bytes may still go
// through before the cut; throws WriteCut once the cut is reached.
std::int64_t bytes_allowed_before_cut(const std::string& path, std::int64_t offset, std::int64_t size);
// For cuts and removals: throws WriteCut once the cut is reached.
void require_no_cut();

}  // namespace runora
