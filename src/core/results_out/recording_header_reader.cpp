/*
 * Reads and checks only the fixed-size top header block of a recording, then parses its XML text
 * into the caller's header object. The file is opened read-only and must be a regular file at
 * least one header block long. The block is read in full before its mark is checked, and then
 * handed to the block parser together with the file length. Each failure returns a short reason in
 * words; success returns nothing and leaves `header` filled.
 */
#include "results_out/recording_header_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "recording/xw3_layout.h"

namespace runora {
namespace {

// Closes the descriptor on every return path of the reader; it cannot be copied, so only one
// object ever closes it.
class ReadOnlyFd {
 public:
  explicit ReadOnlyFd(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY)) {}
  ~ReadOnlyFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  ReadOnlyFd(const ReadOnlyFd&) = delete;
  ReadOnlyFd& operator=(const ReadOnlyFd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::optional<std::string> read_recording_header(const std::string& path, Cls_XML_header& header) {
  const ReadOnlyFd fd(path);
  // The reason is built before the destructor runs, so errno still belongs to the failed call.
  if (fd.get() < 0) return std::string("cannot be opened: ") + std::strerror(errno);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return std::string("cannot be read: ") + std::strerror(errno);
  // A fifo or a device named .xw3 would block or never end.
  if (!S_ISREG(st.st_mode)) return std::string("not a regular file");
  const std::int64_t length = st.st_size;
  if (length < xw3::kTopHeaderSize) return std::string("too short for a recording (") + std::to_string(length) + " bytes)";

  std::vector<std::uint8_t> block(static_cast<std::size_t>(xw3::kTopHeaderSize));
  std::size_t done = 0;
  while (done < block.size()) {
    // Reads at offset `done`, so a short read continues where it stopped; EINTR is retried, and
    // zero bytes means the file shrank after fstat.
    const ssize_t n = ::pread(fd.get(), block.data() + done, block.size() - done, static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::string("cannot be read: ") + std::strerror(errno);
    }
    if (n == 0) return std::string("ended while its header was read");
    done += static_cast<std::size_t>(n);
  }
  if (!xw3::has_magic(block, 0, xw3::kFileMagic)) return std::string("not a recording (no DAV3 mark)");
  std::string problem;
  // The file length is passed so the parser can reject header text that claims to reach past the
  // end of the file.
  const auto top = xw3::parse_top_header_block(block, length, problem);
  if (!top) return "damaged header block: " + problem;
  header.XML_string(top->text);
  // The text was stored, but a header whose XML has no root element counts as damaged.
  if (!header.document().document_element()) return std::string("damaged header: the XML text does not parse");
  return std::nullopt;
}

}  // namespace runora
