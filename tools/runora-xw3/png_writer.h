#pragma once
// A PNG file from a 24-bit picture, written without a compression library: the image data goes
// into stored (uncompressed) deflate blocks, which every PNG reader accepts.
#include <string>

#include "capture/dib_section.h"

namespace runora::xw3tool {

// Writes picture upright (top row first) as an 8-bit RGB PNG. False when the file cannot be written.
bool write_png(const cDIBSection& picture, const std::string& path);

}  // namespace runora::xw3tool
