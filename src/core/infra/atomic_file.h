#pragma once
// Replacing a small file as a whole: a sibling temporary file is written, flushed to the disk and
// renamed over the target, so a crash leaves the old file or the new one, never half of one.
#include <string>
#include <string_view>
#include <sys/types.h>

namespace runora {

// 0 or an errno value. The folder must exist; the file gets `mode`.
int write_file_atomically(const std::string& path, std::string_view bytes, mode_t mode);

}  // namespace runora
