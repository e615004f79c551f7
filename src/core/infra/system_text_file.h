#pragma once
// Reading the small text files of /proc, /sys and /etc that describe the machine.
#include <cstddef>
#include <string>

namespace runora {

// The first `max_bytes` of the file as text; empty when it cannot be read. Files under /proc
// report a size of 0, so the read goes by chunks up to the limit instead of trusting the size.
std::string read_system_text(const std::string& path, std::size_t max_bytes = 1024 * 1024);

}  // namespace runora
