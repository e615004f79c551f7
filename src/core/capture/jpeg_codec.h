#pragma once
// The JPEG codec wrapper through which the program compresses and decompresses all its pictures:
// baseline JPEG, 4:2:0, from and into 24-bit bottom-up blue-green-red pictures, the picture kept
// upright in the stream. Each thread keeps one compressor and one decompressor for its lifetime.
#include <cstdint>

#include "capture/dib_section.h"

namespace runora {

// Number of every failure raised by Encode_JPG.
inline constexpr int kJpegFailureNumber = 26001;
inline constexpr const char* kJpegSaveFailureText = "Failed to save to JPG ";
inline constexpr const char* kJpegReadFailureText = "Failed to read JPG";
inline constexpr const char* kJpegInitFailureText = "Failed to initialise the IJL library: ";

// Largest picture side a stream may declare; larger streams are refused before anything is allocated.
inline constexpr std::int32_t kJpegMaxSide = 8192;

// Compresses the whole picture at quality 1..100 into buffer. In: size = bytes available at buffer.
// Out: size = bytes of the JPEG stream; returns true. Throws Failure 26001, "Failed to save to JPG "
// followed by the codec's message, when the picture is empty, the quality is outside 1..100, the
// buffer is missing or too small (nothing beyond size bytes is written) or the codec fails; size is
// then unchanged. The picture is only read.
bool Encode_JPG(const cDIBSection& image, std::uint8_t* buffer, std::int32_t& size, std::int32_t quality);

// What Decode_JPG may do with the picture's size.
enum class JpegTargetSize {
  take_stream_size,   // re-create the picture at the stream's size when it differs
  must_match_picture  // refuse a stream whose size differs from the picture's present size
};

// Decompresses a 1- or 3-channel JPEG stream of `length` bytes into the picture (grey streams give
// equal blue, green and red). The picture is re-created at the stream's size when it differs, else
// reused. Never throws for bad input: on a stream that cannot be read, declares a side outside
// 1..kJpegMaxSide, has another channel layout, or (with must_match_picture) another size, it shows the
// warning "Failed to read JPG" through the prompter and returns false with the picture unchanged. A
// stream that fails part-way through decompression also returns false after the same warning; the
// picture then holds what could be decoded.
bool Decode_JPG(cDIBSection& image, const std::uint8_t* jpeg, std::int32_t length,
                JpegTargetSize target = JpegTargetSize::take_stream_size);

}  // namespace runora
