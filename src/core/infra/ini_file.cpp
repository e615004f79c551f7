#include "infra/ini_file.h"

#include "infra/atomic_file.h"
#include "infra/blank_trim.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

namespace runora {
namespace {

struct Line {
  std::size_t begin = 0;       // offset of the first byte
  std::size_t length = 0;      // bytes before the line break
  std::size_t eol_length = 0;  // 0, 1 ("\n", or a bare "\r" that ends the file) or 2 ("\r\n")
  bool bare_cr = false;        // the line break is a carriage return alone at the end of the file
};

std::vector<Line> split_lines(std::string_view text) {
  std::vector<Line> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t nl = text.find('\n', pos);
    Line l;
    l.begin = pos;
    if (nl == std::string_view::npos) {
      l.length = text.size() - pos;
      // An editor that writes old Mac line ends leaves a carriage return alone at the end: that is
      // the line's break, not a character of its value.
      if (l.length > 0 && text.back() == '\r') {
        --l.length;
        l.eol_length = 1;
        l.bare_cr = true;
      }
      pos = text.size();
    } else {
      l.length = nl - pos;
      l.eol_length = 1;
      if (l.length > 0 && text[nl - 1] == '\r') {
        --l.length;
        l.eol_length = 2;
      }
      pos = nl + 1;
    }
    lines.push_back(l);
  }
  return lines;
}

// Names and values lose spaces and tabs only: a carriage return left inside a line is part of what
// was stored there.
std::string_view trim(std::string_view s) { return trim_blanks(s, Blanks::spaces_and_tabs); }

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  return true;
}

// What one line of the file is.
struct Parsed {
  enum Kind { Other, Section, Key } kind = Other;
  std::string_view name;
  std::string_view value;
  std::size_t value_offset = 0;  // within the line: first byte after '='
};

Parsed parse(std::string_view line) {
  Parsed p;
  const std::string_view t = trim(line);
  if (t.empty() || t.front() == ';' || t.front() == '#') return p;
  if (t.front() == '[') {
    const std::size_t close = t.find(']');
    if (close == std::string_view::npos) return p;
    p.kind = Parsed::Section;
    p.name = trim(t.substr(1, close - 1));
    return p;
  }
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return p;
  p.kind = Parsed::Key;
  p.name = trim(line.substr(0, eq));
  p.value = trim(line.substr(eq + 1));
  p.value_offset = eq + 1;
  return p;
}

std::string cut_value(std::string_view v) {
  if (v.size() <= kIniValueMaxLength) return std::string(v);
  std::size_t cut = kIniValueMaxLength;
  // Drop a UTF-8 character that the cut would split.
  while (cut > 0 && (static_cast<unsigned char>(v[cut]) & 0xC0U) == 0x80U) --cut;
  return std::string(v.substr(0, cut));
}

std::string one_line(std::string_view value) {
  std::string s(value);
  for (char& c : s)
    if (c == '\r' || c == '\n' || c == '\0') c = ' ';
  return s;
}

bool name_is_writable(std::string_view name, std::string_view forbidden) {
  if (trim(name).empty()) return false;
  for (char c : name)
    if (c == '\r' || c == '\n' || c == '\0' || forbidden.find(c) != std::string_view::npos) return false;
  const char first = trim(name).front();
  return first != ';' && first != '#' && first != '[';
}

std::string error_text(int err) { return std::generic_category().message(err); }

// Reads the whole file, refusing anything that is not a regular file of sane size.
// Returns 0 or an errno value.
int read_whole_file(const std::string& path, std::string& out, mode_t* mode = nullptr) {
  out.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat st {};
  int err = 0;
  if (::fstat(fd, &st) != 0) {
    err = errno;
  } else if (S_ISDIR(st.st_mode)) {
    err = EISDIR;
  } else if (!S_ISREG(st.st_mode)) {
    err = EINVAL;
  } else if (static_cast<std::uintmax_t>(st.st_size) > kIniFileMaxBytes) {
    err = EFBIG;
  } else {
    if (mode) *mode = st.st_mode & 07777;
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (got < out.size()) {
      const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
      if (n < 0) {
        if (errno == EINTR) continue;
        err = errno;
        break;
      }
      if (n == 0) break;  // the file shrank while being read
      got += static_cast<std::size_t>(n);
    }
    out.resize(got);
  }
  ::close(fd);
  if (err != 0) out.clear();
  return err;
}

}  // namespace

bool ini_names_are_writable(std::string_view section, std::string_view key) {
  return name_is_writable(section, "[]") && name_is_writable(key, "=");
}

std::string ini_lookup(std::string_view text, std::string_view section, std::string_view key) {
  bool in_section = false;
  for (const Line& l : split_lines(text)) {
    const Parsed p = parse(text.substr(l.begin, l.length));
    if (p.kind == Parsed::Section) {
      if (in_section) return {};  // only the first section of that name counts
      in_section = same_name(p.name, trim(section));
    } else if (in_section && p.kind == Parsed::Key && same_name(p.name, trim(key))) {
      return cut_value(p.value);
    }
  }
  return {};
}

std::string ini_with_value(std::string_view text, std::string_view section, std::string_view key,
                           std::string_view value) {
  const std::string clean = one_line(value);
  const std::vector<Line> lines = split_lines(text);
  std::size_t header = lines.size();
  std::size_t last_filled = lines.size();  // last non-blank line of the section
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Line& l = lines[i];
    const std::string_view line = text.substr(l.begin, l.length);
    const Parsed p = parse(line);
    if (header == lines.size()) {
      if (p.kind == Parsed::Section && same_name(p.name, trim(section))) header = last_filled = i;
      continue;
    }
    if (p.kind == Parsed::Section) break;
    if (p.kind == Parsed::Key && same_name(p.name, trim(key))) {
      std::string out(text.substr(0, l.begin + p.value_offset));
      out += clean;
      out += text.substr(l.begin + l.length);  // the line's own break and everything after it
      return out;
    }
    if (!trim(line).empty()) last_filled = i;
  }

  const std::string key_line = std::string(trim(key)) + "=" + clean;
  if (header == lines.size()) {
    std::string out(text);
    const std::string eol = (!lines.empty() && lines.front().eol_length == 2) ? "\r\n" : "\n";
    if (!out.empty() && out.back() == '\r') out += '\n';  // the bare carriage return becomes a whole break
    else if (!out.empty() && out.back() != '\n') out += eol;
    out += "[" + std::string(trim(section)) + "]" + eol + key_line + eol;
    return out;
  }
  const Line& after = lines[last_filled];
  const std::size_t insert_at = after.begin + after.length + after.eol_length;
  const std::string eol = (after.eol_length == 2 || after.bare_cr) ? "\r\n" : "\n";
  std::string out(text.substr(0, insert_at));
  if (after.eol_length == 0) out += eol;  // the section ends the file without a final line break
  if (after.bare_cr) out += '\n';         // its carriage return alone becomes a whole break
  out += key_line + eol;
  out += text.substr(insert_at);
  return out;
}

std::string ini_read_value(const std::string& path, std::string_view section, std::string_view key) {
  std::string text;
  if (read_whole_file(path, text) != 0) return {};
  return ini_lookup(text, section, key);
}

IniWriteResult ini_write_value(const std::string& path, std::string_view section, std::string_view key,
                               std::string_view value) {
  if (path.empty()) return {ENOENT, error_text(ENOENT)};
  if (!ini_names_are_writable(section, key)) return {EINVAL, error_text(EINVAL)};

  // Write through a symbolic link to the file it names rather than replacing the link.
  std::string target = path;
  std::error_code ec;
  if (std::filesystem::is_symlink(path, ec)) {
    const auto resolved = std::filesystem::weakly_canonical(path, ec);
    if (!ec) target = resolved.string();
  }

  std::string text;
  mode_t mode = 0644;
  const int err = read_whole_file(target, text, &mode);
  if (err != 0 && err != ENOENT) return {err, error_text(err)};
  const bool exists = err == 0;
  const std::string updated = ini_with_value(text, section, key, value);
  if (exists && updated == text) return {};
  if (const int werr = write_file_atomically(target, updated, mode); werr != 0) return {werr, error_text(werr)};
  return {};
}

}  // namespace runora
