// Byte layout of the recording container: offsets, little-endian fields and the checks on every
// number taken from a file.
#include "recording/xw3_layout.h"

#include <gtest/gtest.h>

#include "infra/failure.h"
#include "recording/compression_rules.h"

namespace runora::xw3 {
namespace {

// -2 is written as FE FF FF FF in two's complement and 0x1234 with its low byte first, as the
// expected bytes show.
TEST(Xw3Layout, little_endian_fields_round_trip_and_refuse_out_of_range) {
  std::vector<std::uint8_t> bytes(8, 0);
  write_le32(bytes, 0, -2);
  write_le16(bytes, 4, 0x1234);
  EXPECT_EQ((std::vector<std::uint8_t>{0xFE, 0xFF, 0xFF, 0xFF, 0x34, 0x12, 0, 0}), bytes);
  EXPECT_EQ(-2, read_le32(bytes, 0));
  EXPECT_EQ(0x1234, read_le16(bytes, 4));
  // Reading four bytes at offset 5 of an 8-byte buffer would end past it, and two bytes at 7
  // likewise, so both throw.
  EXPECT_THROW(read_le32(bytes, 5), Failure);
  EXPECT_THROW(read_le16(bytes, 7), Failure);
  // An offset of size_t(-1) must be refused rather than wrapping round to the start of the buffer.
  EXPECT_THROW(write_le32(bytes, static_cast<std::size_t>(-1), 1), Failure);
  // A four-byte mark at offset 6 would need bytes 6 to 9 of 8, so it is reported absent rather
  // than read.
  EXPECT_FALSE(has_magic(bytes, 6, "RGBS"));
}

// Block of 32016 bytes: magic at 0, total length at 4, text length at 8, a 32000-byte text area
// from 12 padded with zeros, and the end mark at 32012.
TEST(Xw3Layout, top_header_block_layout) {
  const auto block = build_top_header_block("<a/>");
  ASSERT_EQ(32016u, block.size());
  EXPECT_TRUE(has_magic(block, 0, "DAV3"));
  EXPECT_EQ(32016, read_le32(block, 4));
  EXPECT_EQ(4, read_le32(block, 8));
  EXPECT_EQ('<', block[12]);
  EXPECT_EQ('>', block[15]);
  EXPECT_EQ(0, block[16]);
  EXPECT_EQ(0, block[32011]);
  EXPECT_TRUE(has_magic(block, 32012, "XWVX"));
}

// 32000 is exactly the text area, so one byte more cannot fit and is refused.
TEST(Xw3Layout, header_text_of_32000_bytes_fits_and_one_more_is_refused) {
  EXPECT_NO_THROW(build_top_header_block(std::string(32000, 'x')));
  EXPECT_THROW(build_top_header_block(std::string(32001, 'x')), Failure);
}

TEST(Xw3Layout, header_text_round_trips_through_the_block) {
  // The byte E4 passes through the block unchanged; the file length of 40000 is larger than the
  // block.
  const std::string text = "<DAV_header>K\xE4lle</DAV_header>";
  const auto block = build_top_header_block(text);
  std::string problem;
  const auto parsed = parse_top_header_block(block, 40000, problem);
  ASSERT_TRUE(parsed) << problem;
  EXPECT_EQ(text, parsed->text);
  EXPECT_EQ(static_cast<std::int32_t>(text.size()), parsed->text_length);
}

TEST(Xw3Layout, stored_text_ends_at_its_first_zero_byte) {
  auto block = build_top_header_block("abcdef");
  // Byte 15 is the fourth text byte, so the text ends after "abc" even though the stored length is
  // 6.
  block[12 + 3] = 0;
  std::string problem;
  const auto parsed = parse_top_header_block(block, 32016, problem);
  ASSERT_TRUE(parsed);
  EXPECT_EQ("abc", parsed->text);
}

TEST(Xw3Layout, header_text_length_is_checked_against_limit_and_file) {
  struct Case {
    std::int32_t length;
    std::int64_t file_length;
    bool accepted;
  };
  // The text must end inside the file: 12 + 32000 = 32012 bytes are needed, and 12 + 100 = 112, so
  // one byte less is refused.
  const Case cases[] = {
      {-1, 32016, false}, {32001, 64000, false}, {0x7FFFFFFF, 64000, false},
      {32000, 32012, true}, {32000, 32011, false},  // the text must lie inside the file
      {100, 111, false},  {100, 112, true},
  };
  for (const Case& c : cases) {
    auto block = build_top_header_block("");
    write_le32(block, 8, c.length);
    std::string problem;
    const auto parsed = parse_top_header_block(block, c.file_length, problem);
    EXPECT_EQ(c.accepted, parsed.has_value()) << c.length << " in " << c.file_length;
    if (!c.accepted) {
      EXPECT_FALSE(problem.empty());
    }
  }
}

// Ten bytes cannot even hold the 12 bytes of fixed fields; then a claimed length of 200 exceeds
// the 100 bytes held, whatever the file length says.
TEST(Xw3Layout, short_block_is_refused_without_reading_past_it) {
  std::vector<std::uint8_t> block(10, 0);
  std::string problem;
  EXPECT_FALSE(parse_top_header_block(block, 10, problem));
  block.assign(100, 0);
  write_le32(block, 8, 200);  // claims more text than the bytes read
  EXPECT_FALSE(parse_top_header_block(block, 100000, problem));
}

TEST(Xw3Layout, sample_record_layout) {
  std::vector<std::uint8_t> record;
  init_sample_record(record, 20000);
  // 20058 bytes = 54 bytes of fields and marks before the data area, 20000 bytes of data, and the
  // 4-byte end mark at 20054.
  ASSERT_EQ(20058u, record.size());
  put_sample_fields(record, {.capture_mill = 123456, .capture_delta = 20, .capture_local = 36000000,
                             .quality = 68, .jpeg_size = 15000, .data_area_size = 0});
  EXPECT_TRUE(has_magic(record, 0, "RGBS"));
  EXPECT_EQ(0, read_le16(record, 4));  // header length: this system writes 0
  EXPECT_EQ(123456, read_le32(record, 8));
  EXPECT_EQ(20, read_le32(record, 12));
  EXPECT_EQ(36000000, read_le32(record, 16));
  EXPECT_EQ(0, read_le32(record, 20));
  EXPECT_EQ(68, read_le32(record, 24));
  EXPECT_EQ(0, read_le16(record, 28));
  EXPECT_EQ(0, read_le16(record, 30));
  EXPECT_EQ(15000, read_le32(record, 32));
  EXPECT_EQ(0, read_le32(record, 36));
  EXPECT_TRUE(has_magic(record, 40, "RGBE"));
  EXPECT_EQ(1, read_le16(record, 44));
  EXPECT_EQ(20000, read_le32(record, 46));
  EXPECT_EQ(1, read_le32(record, 50));
  EXPECT_TRUE(has_magic(record, 20054, "RGBF"));

  // The parse returns 20000 for the data area, the value init_sample_record wrote at 46, not the 0
  // given to put_sample_fields.
  SampleFields fields;
  ASSERT_EQ(RecordCheck::Ok, parse_sample_record(record, fields));
  EXPECT_EQ(123456, fields.capture_mill);
  EXPECT_EQ(15000, fields.jpeg_size);
  EXPECT_EQ(20000, fields.data_area_size);
}

TEST(Xw3Layout, corrupt_sample_records_are_recognised) {
  std::vector<std::uint8_t> good;
  init_sample_record(good, 1000);
  SampleFields fields;
  struct Case {
    const char* what;
    std::size_t offset;
    std::int32_t value;
    RecordCheck expected;
  };
  // The JPEG size at 32 must lie between 0 and the data area at 46, which must fit the record; a
  // JPEG exactly filling the area passes.
  const Case cases[] = {
      {"jpeg larger than data area", 32, 1001, RecordCheck::BadJpegSize},
      {"negative jpeg size", 32, -5, RecordCheck::BadJpegSize},
      {"data area larger than record", 46, 1001, RecordCheck::BadDataArea},
      {"negative data area", 46, -1, RecordCheck::BadDataArea},
      {"jpeg exactly the data area", 32, 1000, RecordCheck::Ok},
  };
  for (const Case& c : cases) {
    auto record = good;
    write_le32(record, c.offset, c.value);
    EXPECT_EQ(c.expected, parse_sample_record(record, fields)) << c.what;
  }
  auto no_magic = good;
  no_magic[0] = 'X';
  EXPECT_EQ(RecordCheck::NoSampleMagic, parse_sample_record(no_magic, fields));
  // A 57-byte span is shorter than the 58 bytes of fields and marks alone and reports
  // NoSampleMagic as well.
  EXPECT_EQ(RecordCheck::NoSampleMagic, parse_sample_record(std::span(good).first(57), fields));
}

TEST(Xw3Layout, frame_offsets_and_frames_inside_the_file) {
  // Offsets follow 32016 + (n - 1) * size: frame 3 of 20058 bytes sits at 32016 + 2 * 20058 =
  // 72132.
  EXPECT_EQ(32016, record_offset(1, 20058));
  EXPECT_EQ(72132, record_offset(3, 20058));
  EXPECT_EQ(32016 + 32766LL * 0x7FFFFFFF, record_offset(32767, 0x7FFFFFFF));  // no overflow

  EXPECT_EQ(5, frames_inside_file(5, 1058, 32016 + 5 * 1058));
  // One byte short leaves 5289 bytes after the header, 4.99 records of 1058, so only 4 complete
  // records count.
  EXPECT_EQ(4, frames_inside_file(5, 1058, 32016 + 5 * 1058 - 1));  // last record cut short
  EXPECT_EQ(0, frames_inside_file(5, 0, 1000000));                  // sample size never measured
  EXPECT_EQ(0, frames_inside_file(5, 57, 1000000));
  EXPECT_EQ(0, frames_inside_file(-3, 1058, 1000000));
  EXPECT_EQ(0, frames_inside_file(5, 1058, 32016));
  EXPECT_EQ(3, frames_inside_file(3, 1058, 32016 + 10 * 1058));  // uncounted frames stay hidden
}

}  // namespace
}  // namespace runora::xw3

namespace runora {
namespace {

TEST(CompressionRules, quality_steps_from_80_end_at_3) {
  std::vector<std::int32_t> seen{80};
  while (seen.size() < 25 && next_quality(seen.back()) != seen.back()) seen.push_back(next_quality(seen.back()));
  EXPECT_EQ((std::vector<std::int32_t>{80, 68, 58, 49, 42, 36, 31, 26, 22, 19, 16, 14, 12, 10, 8, 7, 6, 5, 4, 3}),
            seen);
}

TEST(CompressionRules, sizing_positions) {
  EXPECT_EQ((std::vector<std::int32_t>{1, 1, 2}), sizing_positions(2));
  EXPECT_EQ((std::vector<std::int32_t>{4, 2, 2}), sizing_positions(5));
  EXPECT_EQ((std::vector<std::int32_t>{6, 4, 2}), sizing_positions(7));
  EXPECT_EQ((std::vector<std::int32_t>{1, 1, 1}), sizing_positions(1));
  // Three positions for each count from 1 up, and none for 0.
  EXPECT_TRUE(sizing_positions(0).empty());
}

TEST(CompressionRules, data_area_size) {
  // The three cases fit rounding x + 5500 down to a multiple of 1000: 94499 gives 99999, so 99000;
  // 94500 gives 100000.
  EXPECT_EQ(99000, data_area_size_for(94499));
  EXPECT_EQ(100000, data_area_size_for(94500));
  EXPECT_EQ(37000, data_area_size_for(31600));
}

TEST(CompressionRules, quality_loop) {
  // Stream size falls with quality; the table gives the size at each quality tried.
  auto sizes_by_quality = [](std::int32_t q) -> std::optional<std::int32_t> { return q * 100; };
  {
    const auto out = run_quality_loop(80, 8000, sizes_by_quality);  // exactly D fits
    EXPECT_TRUE(out.fits);
    EXPECT_EQ(80, out.quality);
    EXPECT_EQ(1, out.attempts);
  }
  {
    // 8000 at 80 and 6800 at 68 are too big; 5800 at 58 fits on the third try.
    const auto out = run_quality_loop(80, 5800, sizes_by_quality);  // three reductions
    EXPECT_TRUE(out.fits);
    EXPECT_EQ(58, out.quality);
    EXPECT_EQ(5800, out.size);
    EXPECT_EQ(3, out.attempts);
  }
  {
    std::vector<std::int32_t> tried;
    // The steps reach 3 on the twentieth try, still 300 bytes; a last try at quality 1 gives 100,
    // which fits.
    const auto out = run_quality_loop(80, 150, [&](std::int32_t q) -> std::optional<std::int32_t> {
      tried.push_back(q);
      return q * 100;
    });
    EXPECT_TRUE(out.fits);  // the last resort at quality 1 fits
    EXPECT_EQ(1, out.quality);
    EXPECT_EQ(21u, tried.size());
    EXPECT_EQ(3, tried[19]);
  }
  {
    // Even quality 1 gives 100 bytes, more than 10, so the loop stops after all 21 tries with size
    // 0.
    const auto out = run_quality_loop(80, 10, sizes_by_quality);  // nothing fits: the loop still ends
    EXPECT_FALSE(out.fits);
    EXPECT_EQ(0, out.size);
    EXPECT_EQ(21, out.attempts);
  }
  {
    // A failed compression never counts as fitting, even with a small earlier size around.
    const auto out = run_quality_loop(80, 100000, [](std::int32_t) -> std::optional<std::int32_t> { return {}; });
    EXPECT_FALSE(out.fits);
  }
}

}  // namespace
}  // namespace runora
