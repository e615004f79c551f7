#pragma once
// Rollback journal of a recording's top header block, so that a power cut or a kill while a click
// rewrites the header leaves the old header or the new one, never a torn mix of both.
//
// Writing: the block now on the disk is copied into "<recording>-journal" beside the recording with
// checksums of both blocks, and the journal is synced with its folder; only then is the new block
// written in place and synced, and the journal removed. Opening: a journal that is not whole means
// the in-place write never began, and it is dropped; a whole journal whose new-block checksum
// matches the file means the write finished; anything else is a torn header, and the old block is
// written back. The recording itself keeps the container's layout exactly: every reader of the
// format reads it, and a recording that never had a journal needs nothing.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "recording/recording_file.h"

namespace runora::xw3 {

std::string header_journal_path(const std::string& recording_path);

// Writes `block` (a whole top header block) at offset 0 of `file`, which is `path`, open for writing.
// A file that does not hold a whole block yet (a recording being created) is written directly.
// When no journal can be made beside the recording (a folder the user may not write), the block is
// written in place without one and `journal_missing` is set, so the caller can log it.
void write_top_block_safely(RecordingFile& file, const std::string& path, std::span<const std::uint8_t> block,
                            bool& journal_missing);

enum class JournalOutcome {
  None,             // no journal beside the recording
  Dropped,          // the journal was not whole or the in-place write had not begun: file unchanged
  Finished,         // the in-place write had finished: the new header stands
  RolledBack,       // the header was torn: the old block is back in the file
  RolledBackInMemory  // torn, but the file may not be written: the old block is used, the file stays
};

// Settles a journal left by an interrupted header write. `block` holds the file's first bytes (up to
// a whole block) and is replaced by the old block when the header was torn. `file` is written only
// when it is open for writing.
JournalOutcome settle_header_journal(RecordingFile& file, const std::string& path, std::vector<std::uint8_t>& block);

}  // namespace runora::xw3
