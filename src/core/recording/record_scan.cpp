/*
 * Checks records of an xw3 recording on disk against the fixed layout from xw3_layout.h.
 * sample_size_stated_at reads the first record's header to learn the record size.
 * whole_records_from then walks records of that size from a given frame, testing each with
 * record_is_whole. The walk stops at the first record that fails, the end of the file, or the
 * limit. Read failures end the scan with what was found rather than propagating.
 */
#include "recording/record_scan.h"

#include <array>
#include <exception>

#include "recording/xw3_layout.h"

namespace runora::xw3 {

namespace {

// The largest data area the writer makes: its encoder buffer plus the margin it sizes with.
constexpr std::int32_t kLargestDataArea = 1'010'000;

// Reads the record header plus the first two data bytes, where a JPEG stream starts. The caller
// has already checked that the whole record lies inside the file. A read failure throws here and
// is caught by whole_records_from.
bool record_is_whole(const RecordingFile& file, std::int64_t offset, std::int32_t sample_size) {
  const std::int32_t data_area = sample_size - kSampleOverhead;
  std::array<std::uint8_t, kDataOffset + 2> head{};
  file.read_at(offset, head);
  // Both the sample magic at the start and the data magic inside the header must be present.
  if (!has_magic(head, 0, kSampleMagic) || !has_magic(head, kDataMagicOffset, kDataMagic)) return false;
  // The data area must be one-dimensional with lower bound 1, and its stated size must equal the
  // size derived from sample_size. This rejects a record of another size at this offset.
  if (read_le16(head, kDimensionCountOffset) != 1 || read_le32(head, kDataAreaSizeOffset) != data_area ||
      read_le32(head, kLowerBoundOffset) != 1)
    return false;
  const std::int32_t jpeg_size = read_le32(head, kJpegSizeOffset);
  // A JPEG size of zero passes here and is accepted further down, after the end magic.
  if (jpeg_size < 0 || jpeg_size > data_area) return false;
  std::array<std::uint8_t, 4> end{};
  // The end magic sits directly after the data area, at offset + kDataOffset + data_area.
  file.read_at(offset + static_cast<std::int64_t>(kDataOffset) + data_area, end);
  if (!has_magic(end, 0, kEndMagic)) return false;
  if (jpeg_size == 0) return true;  // a frame stored without picture keeps its time stamps
  // At least four bytes are required so that the start marker (FF D8) and the end marker (FF D9)
  // cannot overlap.
  if (jpeg_size < 4 || head[kDataOffset] != 0xFF || head[kDataOffset + 1] != 0xD8) return false;
  std::array<std::uint8_t, 2> last{};
  // Reads the last two bytes of the stream, ignoring any padding that follows it in the data area.
  file.read_at(offset + static_cast<std::int64_t>(kDataOffset) + jpeg_size - 2, last);
  return last[0] == 0xFF && last[1] == 0xD9;
}

}  // namespace

// Returns nullopt instead of throwing. For example, a stated data area of 100000 gives a record
// size of kSampleOverhead + 100000.
std::optional<std::int32_t> sample_size_stated_at(const RecordingFile& file, std::int64_t offset) {
  try {
    std::array<std::uint8_t, kDataOffset> head{};
    // The whole header must fit inside the file, and negative offsets are refused before any read.
    if (offset < 0 || file.length() < offset + static_cast<std::int64_t>(head.size())) return std::nullopt;
    file.read_at(offset, head);
    if (!has_magic(head, 0, kSampleMagic)) return std::nullopt;
    const std::int32_t data_area = read_le32(head, kDataAreaSizeOffset);
    // A data area that is zero, negative or larger than the writer ever makes means this is not a
    // record.
    if (data_area < 1 || data_area > kLargestDataArea) return std::nullopt;
    return kSampleOverhead + data_area;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Rejects sizes no writer record can have, and frame numbers below 1. A limit of zero or less
// returns 0 without reading.
std::int32_t whole_records_from(const RecordingFile& file, std::int32_t first_frame, std::int32_t sample_size,
                                std::int32_t limit) {
  if (first_frame < 1 || sample_size <= kSampleOverhead || sample_size > kSampleOverhead + kLargestDataArea)
    return 0;
  std::int32_t found = 0;
  try {
    const std::int64_t length = file.length();
    while (found < limit) {
      // Frames are 1-based, so the loop tests frame first_frame, then first_frame + 1, and so on.
      const std::int64_t offset = record_offset(first_frame + found, sample_size);
      // A record that would extend past the file's length counts as cut short and ends the run.
      if (offset + sample_size > length || !record_is_whole(file, offset, sample_size)) break;
      ++found;
    }
  } catch (const std::exception&) {
    // A record that cannot be read ends the run of whole records.
  }
  return found;
}

}  // namespace runora::xw3
