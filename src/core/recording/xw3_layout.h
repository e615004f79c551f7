#pragma once
// The byte layout of an .xw3 recording: the 32016-byte top header block with the XML header text,
// then one fixed-size sample record per frame. Every number taken from a file passes through the
// checks here before anything is located, allocated or read with it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace runora::xw3 {

// Top header block.
inline constexpr std::int32_t kTopHeaderSize = 32016;
inline constexpr std::int32_t kHeaderTextCapacity = 32000;
inline constexpr std::size_t kHeaderTextOffset = 12;
inline constexpr std::size_t kHeaderLengthOffset = 4;
inline constexpr std::size_t kHeaderTextLengthOffset = 8;
inline constexpr std::size_t kTrailingMagicOffset = 32012;
inline constexpr std::int64_t kFirstRecordOffset = kTopHeaderSize;

// Sample record: 44-byte fixed part, 10-byte data-area description, D data bytes, 4-byte end magic.
inline constexpr std::int32_t kSampleOverhead = 58;
inline constexpr std::size_t kFixedPartSize = 44;
inline constexpr std::size_t kCaptureMillOffset = 8;
inline constexpr std::size_t kCaptureDeltaOffset = 12;
inline constexpr std::size_t kCaptureLocalOffset = 16;
inline constexpr std::size_t kQualityOffset = 24;
inline constexpr std::size_t kJpegSizeOffset = 32;
inline constexpr std::size_t kDataMagicOffset = 40;
inline constexpr std::size_t kDimensionCountOffset = 44;
inline constexpr std::size_t kDataAreaSizeOffset = 46;
inline constexpr std::size_t kLowerBoundOffset = 50;
inline constexpr std::size_t kDataOffset = 54;

inline constexpr std::string_view kFileMagic = "DAV3";
inline constexpr std::string_view kHeaderEndMagic = "XWVX";
inline constexpr std::string_view kSampleMagic = "RGBS";
inline constexpr std::string_view kDataMagic = "RGBE";
inline constexpr std::string_view kEndMagic = "RGBF";

// Little-endian access to a byte span; reading or writing past the end throws a Failure
// (number 9) instead of touching memory that is not there.
std::int16_t read_le16(std::span<const std::uint8_t> bytes, std::size_t offset);
std::int32_t read_le32(std::span<const std::uint8_t> bytes, std::size_t offset);
void write_le16(std::span<std::uint8_t> bytes, std::size_t offset, std::int16_t value);
void write_le32(std::span<std::uint8_t> bytes, std::size_t offset, std::int32_t value);
bool has_magic(std::span<const std::uint8_t> bytes, std::size_t offset, std::string_view magic);
void write_magic(std::span<std::uint8_t> bytes, std::size_t offset, std::string_view magic);

// The whole top header block for a header text that is already single-byte. A text longer than
// 32000 bytes has no room in the block and is refused (Failure), so no caller can store a
// truncated header with a length that claims more.
std::vector<std::uint8_t> build_top_header_block(std::string_view latin1_text);

// What the top header block of a file says, after its checks.
struct TopHeader {
  std::int32_t text_length = 0;  // L as stored
  std::string text;              // the first L bytes, cut at a zero byte if there is one
};

// Checks L (0..32000 and the text inside a file of `file_length` bytes) and takes the text.
// `block` holds the first min(file_length, 32016) bytes of the file. Nothing is returned and
// `problem` says why when the block cannot be trusted.
std::optional<TopHeader> parse_top_header_block(std::span<const std::uint8_t> block, std::int64_t file_length,
                                                std::string& problem);

// The time stamps and sizes of one sample record.
struct SampleFields {
  std::int32_t capture_mill = 0;
  std::int32_t capture_delta = 0;
  std::int32_t capture_local = 0;
  std::int32_t quality = 0;
  std::int32_t jpeg_size = 0;
  std::int32_t data_area_size = 0;  // D as the record states it
};

// Sets up a record buffer of 58 + D bytes: the three magics, the data-area description and zeros.
void init_sample_record(std::vector<std::uint8_t>& record, std::int32_t data_area_size);
// Writes the time stamps, quality and jpeg_size into a record made by init_sample_record.
void put_sample_fields(std::span<std::uint8_t> record, const SampleFields& fields);

enum class RecordCheck {
  Ok,
  NoSampleMagic,     // the first four bytes are not "RGBS"
  BadDataArea,       // the stated data area does not fit the record size
  BadJpegSize,       // jpeg_size negative or larger than the data area
};

// Reads the fields of a record of `sample_size` bytes and checks them: the data area must fit the
// record (58 + D <= S) and the JPEG stream must fit the data area (0 <= jpeg_size <= D).
RecordCheck parse_sample_record(std::span<const std::uint8_t> record, SampleFields& fields);
// Only the first 44 bytes are needed for the magic and the time stamps.
bool is_sample_record(std::span<const std::uint8_t> fixed_part);

// File offset of frame N (from 1) with sample size S, in 64 bits so no product overflows.
std::int64_t record_offset(std::int32_t frame, std::int32_t sample_size);

// How many of the counted frames lie wholly inside a file of `file_length` bytes. Frames past the
// end of the file are not offered; a sample size below 58 makes every frame unreachable.
std::int32_t frames_inside_file(std::int32_t counted_frames, std::int32_t sample_size, std::int64_t file_length);

}  // namespace runora::xw3
