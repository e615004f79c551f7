/*
 * Builds the whole PNG in memory and writes it in one go: rows become RGB bytes behind a filter
 * byte, go into a zlib stream of stored deflate blocks with an Adler-32, and are framed by the
 * signature and the IHDR, IDAT and IEND chunks, each chunk carrying a CRC-32 over its type and
 * data.
 */
#include "png_writer.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <string_view>
#include <vector>

namespace runora::xw3tool {

namespace {

// Table-driven CRC-32 with the reflected polynomial 0xEDB88320; the table is built once, on the
// first call, and the register is returned without its final inversion, which put_chunk applies.
std::uint32_t crc32_of(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0xFFFFFFFFu) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
  return crc;
}

// Most significant byte first: 0x00000102 goes out as 00 00 01 02.
void put_be32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>((v >> shift) & 0xFFu));
}

void put_chunk(std::vector<std::uint8_t>& out, std::string_view type, const std::vector<std::uint8_t>& data) {
  put_be32(out, static_cast<std::uint32_t>(data.size()));
  // The CRC covers the four type bytes and the data, but not the length in front of them.
  const std::size_t type_at = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  const std::uint32_t crc = crc32_of(out.data() + type_at, out.size() - type_at) ^ 0xFFFFFFFFu;
  put_be32(out, crc);
}

}  // namespace

bool write_png(const cDIBSection& picture, const std::string& path) {
  if (picture.empty()) return false;
  const auto width = static_cast<std::uint32_t>(picture.Width());
  const auto height = static_cast<std::uint32_t>(picture.Height());

  // Filter byte 0 and RGB bytes per row, top row first.
  std::vector<std::uint8_t> raw;
  raw.reserve(static_cast<std::size_t>(height) * (1 + 3 * static_cast<std::size_t>(width)));
  for (std::int32_t y = 0; y < picture.Height(); ++y) {
    raw.push_back(0);
    // Rows are taken from the top, so the PNG is upright whatever order the picture stores them
    // in.
    const std::uint8_t* row = picture.row_from_top(y);
    for (std::uint32_t x = 0; x < width; ++x) {
      // Each source pixel is stored as blue, green, red and is written out as red, green, blue.
      raw.push_back(row[3 * x + 2]);
      raw.push_back(row[3 * x + 1]);
      raw.push_back(row[3 * x]);
    }
  }

  // zlib stream of stored blocks (at most 65535 bytes each) with its Adler-32.
  std::vector<std::uint8_t> z{0x78, 0x01};
  // Adler-32 over the uncompressed bytes, with a starting at 1 and b at 0, both modulo 65521; it
  // is stored as (b << 16) | a after the last block.
  std::uint32_t a = 1, b = 0;
  for (const std::uint8_t byte : raw) {
    a = (a + byte) % 65521u;
    b = (b + a) % 65521u;
  }
  std::size_t at = 0;
  // Each stored block is a final-flag byte, then LEN and its ones' complement NLEN, both low byte
  // first: 70'000 bytes give a block of 65535 with flag 0, then one of 4'465 with flag 1.
  do {
    const std::size_t len = std::min<std::size_t>(65535, raw.size() - at);
    const bool last = at + len == raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back(static_cast<std::uint8_t>(len & 0xFFu));
    z.push_back(static_cast<std::uint8_t>(len >> 8));
    z.push_back(static_cast<std::uint8_t>(~len & 0xFFu));
    z.push_back(static_cast<std::uint8_t>((~len >> 8) & 0xFFu));
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at), raw.begin() + static_cast<std::ptrdiff_t>(at + len));
    at += len;
  } while (at < raw.size());
  put_be32(z, (b << 16) | a);

  std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> ihdr;
  put_be32(ihdr, width);
  put_be32(ihdr, height);
  ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter method, no interlace
  put_chunk(png, "IHDR", ihdr);
  put_chunk(png, "IDAT", z);
  put_chunk(png, "IEND", {});

  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  return static_cast<bool>(out);
}

}  // namespace runora::xw3tool
