#pragma once
// The "File properties" report of the open recording: file, start, size, machine, frames, heat
// and one line per box with its stored times, as the debug text window shows it.
#include <string>

namespace runora {

class cls_VideoFile_handler;

std::string file_properties_report(cls_VideoFile_handler& recording);

// A dog name (UTF-8) cut or padded with blanks to exactly `width` characters, not bytes.
std::string padded_name(const std::string& name, std::size_t width);

}  // namespace runora
