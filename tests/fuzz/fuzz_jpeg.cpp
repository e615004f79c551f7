// The JPEG wrapper's decoder on any bytes, into pictures of the stream's own size and into a
// picture of a fixed size that the stream must match (the reader's way). Valid pictures go round
// through the encoder too.
#include <cstdlib>
#include <vector>

#include "capture/dib_section.h"
#include "capture/jpeg_codec.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  runora::fuzz::quiet_program();
  runora::fuzz::InputReader input(data, size);
  const int width = input.byte() % 64 + 1;
  const int height = input.byte() % 64 + 1;
  const std::string_view stream = input.rest();
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(stream.data());
  const auto length = static_cast<std::int32_t>(stream.size());

  runora::cDIBSection fixed;
  fixed.Create(width, height);
  runora::Decode_JPG(fixed, bytes, length, runora::JpegTargetSize::must_match_picture);
  if (fixed.Width() != width || fixed.Height() != height) std::abort();  // the picture keeps its size

  runora::cDIBSection any;
  if (runora::Decode_JPG(any, bytes, length, runora::JpegTargetSize::take_stream_size) && !any.empty()) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(any.SizeImage()) + 4096);
    std::int32_t out_size = static_cast<std::int32_t>(out.size());
    try {
      runora::Encode_JPG(any, out.data(), out_size, 75);
      runora::cDIBSection again;
      if (!runora::Decode_JPG(again, out.data(), out_size)) std::abort();  // our own stream must read back
    } catch (const std::exception&) {
      // A buffer too small for a noisy picture is a refusal, not a fault.
    }
  }
  return 0;
}
