/*
 * Reads one small file up to a byte limit through a plain descriptor, closed before returning.
 */
#include "infra/system_text_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace runora {

std::string read_system_text(const std::string& path, std::size_t max_bytes) {
  std::string text;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  char chunk[8192];
  while (text.size() < max_bytes) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(fd);
  // The last chunk can pass the limit: max_bytes 10000 reads 8192 twice, 16384 bytes, cut back
  // here to 10000.
  if (text.size() > max_bytes) text.resize(max_bytes);
  return text;
}

}  // namespace runora
