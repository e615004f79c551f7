/*
 * Reads and writes the .xw3 byte layout. Bounded little-endian integer and magic accessors serve a
 * builder and a checking parser for the top header block, and an initialiser, field writer and
 * checking parser for the per-frame sample records. Every accessor except has_magic goes through
 * require_room, so a bad offset becomes a Failure. The writers expect buffers shaped by
 * init_sample_record, while the parsers report bad content as a problem text or RecordCheck
 * instead of throwing. record_offset and frames_inside_file turn frame numbers into file positions
 * and cap the frame count at what the file length holds.
 */
#include "recording/xw3_layout.h"

#include <algorithm>
#include <cstring>

#include "infra/failure.h"

namespace runora::xw3 {

namespace {

// Offset is tested first so that size - offset cannot wrap around; for example, size 10, offset 8,
// count 4 throws because 4 > 2.
void require_room(std::size_t size, std::size_t offset, std::size_t count) {
  if (offset > size || count > size - offset) {
    throw Failure(failure_number::out_of_range,
                  "Recording bytes out of range: offset " + std::to_string(offset) + ", " + std::to_string(count) +
                      " bytes of " + std::to_string(size));
  }
}

}  // namespace

std::int16_t read_le16(std::span<const std::uint8_t> bytes, std::size_t offset) {
  require_room(bytes.size(), offset, 2);
  // Bits are combined as int, then narrowed through uint16 so the sign comes from bit 15: bytes FF
  // FF give 0xFFFF, returned as -1.
  const auto u = static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
  return static_cast<std::int16_t>(u);
}

std::int32_t read_le32(std::span<const std::uint8_t> bytes, std::size_t offset) {
  require_room(bytes.size(), offset, 4);
  // Each byte is widened to 32 bits before shifting, so the top byte reaches bit 31 without signed
  // overflow; the pattern is then reinterpreted as int32.
  const std::uint32_t u = static_cast<std::uint32_t>(bytes[offset]) |
                          (static_cast<std::uint32_t>(bytes[offset + 1]) << 8) |
                          (static_cast<std::uint32_t>(bytes[offset + 2]) << 16) |
                          (static_cast<std::uint32_t>(bytes[offset + 3]) << 24);
  return static_cast<std::int32_t>(u);
}

void write_le16(std::span<std::uint8_t> bytes, std::size_t offset, std::int16_t value) {
  require_room(bytes.size(), offset, 2);
  // Going through unsigned keeps the two's-complement bit pattern, so -1 is stored as FF FF.
  const auto u = static_cast<std::uint16_t>(value);
  bytes[offset] = static_cast<std::uint8_t>(u & 0xFFu);
  bytes[offset + 1] = static_cast<std::uint8_t>(u >> 8);
}

void write_le32(std::span<std::uint8_t> bytes, std::size_t offset, std::int32_t value) {
  require_room(bytes.size(), offset, 4);
  const auto u = static_cast<std::uint32_t>(value);
  for (std::size_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::uint8_t>((u >> (8 * i)) & 0xFFu);
}

bool has_magic(std::span<const std::uint8_t> bytes, std::size_t offset, std::string_view magic) {
  // Returns false instead of throwing, so a buffer too short for the magic simply reads as not
  // matching.
  if (offset > bytes.size() || magic.size() > bytes.size() - offset) return false;
  return std::memcmp(bytes.data() + offset, magic.data(), magic.size()) == 0;
}

void write_magic(std::span<std::uint8_t> bytes, std::size_t offset, std::string_view magic) {
  require_room(bytes.size(), offset, magic.size());
  std::memcpy(bytes.data() + offset, magic.data(), magic.size());
}

std::vector<std::uint8_t> build_top_header_block(std::string_view latin1_text) {
  if (latin1_text.size() > static_cast<std::size_t>(kHeaderTextCapacity)) {
    throw Failure(failure_number::overflow, "XML header of " + std::to_string(latin1_text.size()) +
                                                " bytes does not fit the recording's header block of " +
                                                std::to_string(kHeaderTextCapacity) + " bytes");
  }
  // The zero fill leaves every byte between the end of the text and the trailing magic as zero.
  std::vector<std::uint8_t> block(static_cast<std::size_t>(kTopHeaderSize), 0);
  write_magic(block, 0, kFileMagic);
  // This length field holds the size of the whole block, 32016, not the text length.
  write_le32(block, kHeaderLengthOffset, kTopHeaderSize);
  write_le32(block, kHeaderTextLengthOffset, static_cast<std::int32_t>(latin1_text.size()));
  std::memcpy(block.data() + kHeaderTextOffset, latin1_text.data(), latin1_text.size());
  write_magic(block, kTrailingMagicOffset, kHeaderEndMagic);
  return block;
}

std::optional<TopHeader> parse_top_header_block(std::span<const std::uint8_t> block, std::int64_t file_length,
                                                std::string& problem) {
  // The 12 bytes up to the text must exist in both the buffer and the file, or the length field at
  // offset 8 cannot be read.
  if (block.size() < kHeaderTextOffset || file_length < static_cast<std::int64_t>(kHeaderTextOffset)) {
    problem = "file too short for a header block";
    return std::nullopt;
  }
  TopHeader header;
  header.text_length = read_le32(block, kHeaderTextLengthOffset);
  if (header.text_length < 0 || header.text_length > kHeaderTextCapacity) {
    problem = "header text length " + std::to_string(header.text_length) + " is not between 0 and " +
              std::to_string(kHeaderTextCapacity);
    return std::nullopt;
  }
  // The end is computed in 64 bits and checked against the file length and the buffer, so L =
  // 30000 in a 20000-byte file is refused.
  const auto text_end = static_cast<std::int64_t>(kHeaderTextOffset) + header.text_length;
  if (text_end > file_length || static_cast<std::size_t>(text_end) > block.size()) {
    problem = "header text of " + std::to_string(header.text_length) + " bytes runs past the end of the file";
    return std::nullopt;
  }
  const auto* first = reinterpret_cast<const char*>(block.data() + kHeaderTextOffset);
  std::string_view text(first, static_cast<std::size_t>(header.text_length));
  // Stored text stops at its first zero byte: with L = 5 and bytes "ab", 0, "cd" the text is "ab"
  // while text_length stays 5.
  if (const auto zero = text.find('\0'); zero != std::string_view::npos) text = text.substr(0, zero);
  header.text = std::string(text);
  return header;
}

void init_sample_record(std::vector<std::uint8_t>& record, std::int32_t data_area_size) {
  if (data_area_size < 0) throw Failure(failure_number::invalid_argument, "Negative data area size");
  // The record is 54 bytes before the data, D data bytes, then 4 end-magic bytes: D = 1000 gives
  // 1058 zeroed bytes.
  record.assign(static_cast<std::size_t>(data_area_size) + static_cast<std::size_t>(kSampleOverhead), 0);
  write_magic(record, 0, kSampleMagic);
  write_magic(record, kDataMagicOffset, kDataMagic);
  write_le16(record, kDimensionCountOffset, 1);
  write_le32(record, kDataAreaSizeOffset, data_area_size);
  write_le32(record, kLowerBoundOffset, 1);
  // The end magic follows the data area directly: for D = 1000 it fills bytes 1054 to 1057, the
  // last four of the record.
  write_magic(record, kDataOffset + static_cast<std::size_t>(data_area_size), kEndMagic);
}

void put_sample_fields(std::span<std::uint8_t> record, const SampleFields& fields) {
  // data_area_size in SampleFields is not written here; init_sample_record already stored D.
  write_le32(record, kCaptureMillOffset, fields.capture_mill);
  write_le32(record, kCaptureDeltaOffset, fields.capture_delta);
  write_le32(record, kCaptureLocalOffset, fields.capture_local);
  write_le32(record, kQualityOffset, fields.quality);
  write_le32(record, kJpegSizeOffset, fields.jpeg_size);
}

bool is_sample_record(std::span<const std::uint8_t> fixed_part) { return has_magic(fixed_part, 0, kSampleMagic); }

RecordCheck parse_sample_record(std::span<const std::uint8_t> record, SampleFields& fields) {
  // The size test comes first so every fixed-offset read below lies within the 58-byte minimum.
  if (record.size() < static_cast<std::size_t>(kSampleOverhead) || !is_sample_record(record))
    return RecordCheck::NoSampleMagic;
  fields.capture_mill = read_le32(record, kCaptureMillOffset);
  fields.capture_delta = read_le32(record, kCaptureDeltaOffset);
  fields.capture_local = read_le32(record, kCaptureLocalOffset);
  fields.quality = read_le32(record, kQualityOffset);
  fields.jpeg_size = read_le32(record, kJpegSizeOffset);
  fields.data_area_size = read_le32(record, kDataAreaSizeOffset);
  // Room is what the record length leaves for data: a 1058-byte record allows D up to 1000, so a
  // stated 1001 gives BadDataArea.
  const auto room = static_cast<std::int64_t>(record.size()) - kSampleOverhead;
  if (fields.data_area_size < 0 || fields.data_area_size > room) return RecordCheck::BadDataArea;
  if (fields.jpeg_size < 0 || fields.jpeg_size > fields.data_area_size) return RecordCheck::BadJpegSize;
  return RecordCheck::Ok;
}

std::int64_t record_offset(std::int32_t frame, std::int32_t sample_size) {
  // Frames count from 1: frame 1 starts at 32016, and frame 3 with S = 1000 starts at 32016 + 2 ×
  // 1000 = 34016.
  return kFirstRecordOffset + (static_cast<std::int64_t>(frame) - 1) * static_cast<std::int64_t>(sample_size);
}

std::int32_t frames_inside_file(std::int32_t counted_frames, std::int32_t sample_size, std::int64_t file_length) {
  // A non-positive count, a sample size below one record's overhead, or a file no longer than the
  // header gives 0, which also keeps the division below away from zero.
  if (counted_frames <= 0 || sample_size < kSampleOverhead || file_length <= kFirstRecordOffset) return 0;
  // Only whole records count: a 36516-byte file with S = 1000 holds (36516 − 32016) / 1000 = 4
  // frames, so a count of 10 yields 4.
  const std::int64_t whole = (file_length - kFirstRecordOffset) / sample_size;
  return static_cast<std::int32_t>(std::min<std::int64_t>(counted_frames, whole));
}

}  // namespace runora::xw3
