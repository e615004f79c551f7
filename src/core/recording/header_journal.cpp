/*
 * Keeps a rollback journal for the fixed-size top header block. write_top_block_safely builds a
 * journal holding a magic, the block size, CRC-32s of the new and old blocks, the old block
 * itself, and a CRC-32 over all of that. It syncs the journal and its folder, then overwrites the
 * header in place and removes the journal. settle_header_journal runs at opening: it compares the
 * file's current block with the two stored checksums and then drops the journal, accepts the new
 * header, or writes the old block back. At each catch site WriteCut is rethrown and other failures
 * are swallowed.
 */
#include "recording/header_journal.h"

#include <algorithm>
#include <array>
#include <exception>
#include <filesystem>
#include <optional>

#include "infra/failure.h"
#include "recording/write_cut.h"
#include "recording/xw3_layout.h"

namespace runora::xw3 {

namespace {

constexpr std::string_view kJournalMagic = "XW3JRNL1";
constexpr std::size_t kBlockSizeOffset = 8;
constexpr std::size_t kNewChecksumOffset = 12;
constexpr std::size_t kOldChecksumOffset = 16;
constexpr std::size_t kOldBlockOffset = 20;
// The layout is: magic at 0, block size at 8, new-block CRC at 12, old-block CRC at 16, old block
// from 20, and the journal's own CRC over every earlier byte right after the block.
constexpr std::size_t kJournalChecksumOffset = kOldBlockOffset + static_cast<std::size_t>(kTopHeaderSize);
constexpr std::size_t kJournalSize = kJournalChecksumOffset + 4;

std::uint32_t crc32(std::span<const std::uint8_t> bytes) {
  // The standard reflected CRC-32 table is built once, on the first call.
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1U) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFU;
  for (const std::uint8_t b : bytes) c = table[(c ^ b) & 0xFFU] ^ (c >> 8);
  return c ^ 0xFFFFFFFFU;
}

std::int32_t as_field(std::uint32_t value) { return static_cast<std::int32_t>(value); }

std::string folder_of(const std::string& path) { return std::filesystem::path(path).parent_path().string(); }

bool whole_block(std::span<const std::uint8_t> block) {
  return block.size() == static_cast<std::size_t>(kTopHeaderSize);
}

// The journal's bytes, or nothing when it is missing or cannot be read.
std::optional<std::vector<std::uint8_t>> read_journal(const std::string& journal) {
  RecordingFile file;
  try {
    file.open(journal, RecordingFile::Mode::ReadOnly);
    const std::int64_t length = file.length();
    // Anything but the one size a whole journal has is a journal cut short while it was written.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length == static_cast<std::int64_t>(kJournalSize) ? length : 0));
    file.read_at(0, bytes);
    return bytes;
  } catch (const Failure& f) {
    // Only a missing file means there is no journal. Any other read failure gives an empty buffer,
    // which is then dropped as not whole.
    if (f.number() == failure_number::file_not_found) return std::nullopt;
    return std::vector<std::uint8_t>{};
  }
}

bool journal_is_whole(std::span<const std::uint8_t> journal) {
  if (journal.size() != kJournalSize || !has_magic(journal, 0, kJournalMagic)) return false;
  // The stored block size must match kTopHeaderSize, so a journal made for a different block size
  // is never used.
  if (read_le32(journal, kBlockSizeOffset) != kTopHeaderSize) return false;
  const auto stated = static_cast<std::uint32_t>(read_le32(journal, kJournalChecksumOffset));
  return stated == crc32(journal.first(kJournalChecksumOffset));
}

void drop_journal(const RecordingFile& file, const std::string& journal) {
  if (!file.writable()) return;  // a read-only recording's journal is settled when it can be written
  try {
    RecordingFile::remove(journal);
  } catch (const WriteCut&) {
    // WriteCut is passed on.
    throw;
  } catch (const std::exception&) {
    // A journal that cannot be removed is settled again, the same way, at the next opening.
  }
}

}  // namespace

std::string header_journal_path(const std::string& recording_path) { return recording_path + "-journal"; }

void write_top_block_safely(RecordingFile& file, const std::string& path, std::span<const std::uint8_t> block,
                            bool& journal_missing) {
  journal_missing = false;
  if (!whole_block(block)) throw Failure(failure_number::invalid_argument, "A top header block has 32016 bytes");
  std::vector<std::uint8_t> old_block;
  // A file shorter than one block has no old header to preserve.
  if (file.length() >= kTopHeaderSize) {
    old_block.resize(static_cast<std::size_t>(kTopHeaderSize));
    file.read_at(0, old_block);
  }
  if (old_block.empty()) {  // a recording being created has no header to lose
    file.write_at(0, block);
    file.sync();
    return;
  }
  // An unchanged block needs neither a journal nor a write.
  if (std::equal(old_block.begin(), old_block.end(), block.begin(), block.end())) return;

  std::vector<std::uint8_t> journal(kJournalSize, 0);
  write_magic(journal, 0, kJournalMagic);
  write_le32(journal, kBlockSizeOffset, kTopHeaderSize);
  write_le32(journal, kNewChecksumOffset, as_field(crc32(block)));
  write_le32(journal, kOldChecksumOffset, as_field(crc32(old_block)));
  std::copy(old_block.begin(), old_block.end(), journal.begin() + static_cast<std::ptrdiff_t>(kOldBlockOffset));
  // The journal's own checksum is computed last, over every byte before it, so a journal written
  // only in part fails journal_is_whole.
  write_le32(journal, kJournalChecksumOffset, as_field(crc32(std::span(journal).first(kJournalChecksumOffset))));

  const std::string journal_path = header_journal_path(path);
  try {
    RecordingFile out;
    out.open(journal_path, RecordingFile::Mode::ReadWriteTruncate);
    out.write_at(0, journal);
    out.sync();
    out.close();
    // Syncing the folder makes the journal's directory entry durable before the header is touched.
    // Without it, a crash could lose the journal while leaving a torn header.
    RecordingFile::sync_folder(folder_of(path));
  } catch (const WriteCut&) {
    throw;
  } catch (const std::exception&) {
    // No room or no permission for the journal: the header is still written, as it always was.
    journal_missing = true;
    try {
      // Removal is attempted so that a partial journal is not left beside the recording; failing
      // to remove it is ignored as well.
      RecordingFile::remove(journal_path);
    } catch (const WriteCut&) {
      throw;
    } catch (const std::exception&) {
    }
  }
  file.write_at(0, block);
  file.sync();
  // The journal goes only after the new block is synced. A crash before this point leaves a whole
  // journal whose new checksum matches the file, which opening reports as Finished.
  if (!journal_missing) RecordingFile::remove(journal_path);
}

JournalOutcome settle_header_journal(RecordingFile& file, const std::string& path, std::vector<std::uint8_t>& block) {
  const std::string journal_path = header_journal_path(path);
  const auto journal = read_journal(journal_path);
  if (!journal) return JournalOutcome::None;
  if (!journal_is_whole(*journal)) {
    // The journal is synced before the header is touched: a journal cut short means an untouched file.
    drop_journal(file, journal_path);
    return JournalOutcome::Dropped;
  }
  const std::span<const std::uint8_t> old_block =
      std::span(*journal).subspan(kOldBlockOffset, static_cast<std::size_t>(kTopHeaderSize));
  // A block shorter than a whole block is never compared with the checksums and goes straight to
  // rollback.
  if (whole_block(block)) {
    const auto present = crc32(block);
    if (present == static_cast<std::uint32_t>(read_le32(*journal, kNewChecksumOffset))) {
      drop_journal(file, journal_path);
      return JournalOutcome::Finished;
    }
    // The file still holds the old block, so the in-place write never started.
    if (present == static_cast<std::uint32_t>(read_le32(*journal, kOldChecksumOffset))) {
      drop_journal(file, journal_path);
      return JournalOutcome::Dropped;
    }
  }
  // Neither checksum matches, so the header is torn. The caller's block is replaced by the saved
  // old block even when the file cannot be written.
  block.assign(old_block.begin(), old_block.end());
  if (!file.writable()) return JournalOutcome::RolledBackInMemory;
  file.write_at(0, old_block);
  file.sync();
  // The journal is removed only after the restored block has been synced.
  drop_journal(file, journal_path);
  return JournalOutcome::RolledBack;
}

}  // namespace runora::xw3
