/*
 * Derives the bitness texts from the kernel's machine name (uname) and the processor's flags, and
 * the system caption from the os-release files. The parsing parts are pure functions. A failed
 * uname throws a Failure, which GetOsBitness reports and Get_CPU_Bitness drops.
 */
#include "infra/module_os_version.h"

#include <sys/utsname.h>

#include <array>
#include <cerrno>
#include <system_error>

#include "infra/class_cpu_info.h"
#include "infra/error_handler.h"
#include "infra/error_locations.h"
#include "infra/failure.h"
#include "infra/system_text_file.h"
#include "infra/text_fields.h"

namespace runora {
namespace {


std::string machine_name() {
  utsname u{};
  if (::uname(&u) != 0) {
    const int err = errno;
    // The errno description becomes the Failure text, so the report tells why uname failed.
    throw Failure(failure_number::unexpected, std::generic_category().message(err));
  }
  return u.machine;
}

}  // namespace

std::string bitness_of_machine(std::string_view m) {
  static constexpr std::array<std::string_view, 9> k64{"x86_64", "aarch64", "arm64",   "ppc64",  "ppc64le",
                                                       "s390x",  "riscv64", "mips64", "loongarch64"};
  for (auto name : k64)
    if (m == name) return "64";
  // Any name starting "armv" counts as 32 bits, so "armv7l" gives "32"; a name in neither list
  // gives empty text.
  if (m == "i386" || m == "i486" || m == "i586" || m == "i686" || m.starts_with("armv") || m == "arm" ||
      m == "ppc" || m == "mips" || m == "riscv32" || m == "s390")
    return "32";
  return {};
}

std::string os_caption_from_os_release(std::string_view text) {
  std::string caption;
  for_each_field(text, '=', [&](std::string_view name, std::string_view value) {
    // Only the first PRETTY_NAME that yields text counts; later ones are skipped.
    if (name != "PRETTY_NAME" || !caption.empty()) return;
    // One matching pair of quotes is removed, so "\"Example OS\"" gives Example OS; a lone or
    // mismatched quote stays.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
      value = value.substr(1, value.size() - 2);
    }
    // Only printable text goes into headers and reports.
    for (char c : value)
      if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) caption += c;
  });
  return caption;
}

std::string GetOsBitness() {
  try {
    return bitness_of_machine(machine_name());
  } catch (const std::exception& e) {
    report_failure(kModule_OS_Version, "GetOsBitness", e);
    return {};
  }
}

std::string Get_CPU_Bitness() {
  try {
    if (Class_CPUInfo().Has64BitData()) return "64";
    const std::string os = bitness_of_machine(machine_name());
    return os;  // a 64-bit kernel needs a 64-bit processor; a 32-bit one says nothing more
  } catch (const std::exception&) {
    return {};
  }
}

std::string Get_Windows_Version() {
  // The /usr/lib copy is read only when /etc gives no caption; each read stops at 64 KiB.
  for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
    const std::string caption = os_caption_from_os_release(read_system_text(path, 64 * 1024));
    if (!caption.empty()) return caption;
  }
  return "Unknown OS";
}

}  // namespace runora
