#pragma once
// Reads only the header of a recording, for tools that collect results from many files: the
// first 32016 bytes at most, checked before they are trusted. Nothing is ever written, and no
// picture or frame is touched, so a folder of recordings is read quickly and left as it was.
#include <optional>
#include <string>

#include "recording/xml_header.h"

namespace runora {

// Fills `header` from the recording at `path`. On failure returns why, in words for a list of
// unreadable files ("not a recording (no DAV3 mark)", "header text ... runs past the end of the file").
std::optional<std::string> read_recording_header(const std::string& path, Cls_XML_header& header);

}  // namespace runora
