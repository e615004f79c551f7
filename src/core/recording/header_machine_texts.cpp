/*
 * Formats local dates and reads facts about the running process through Linux interfaces: the
 * executable's path from the /proc/self/exe link, its modification time from stat, and the
 * milliseconds since boot from CLOCK_BOOTTIME. Both date texts share with_clock and differ only in
 * the form of the year. When a system call fails, each function returns an empty text, a fallback
 * name or zero instead of throwing.
 */
#include "recording/header_machine_texts.h"

#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace runora {
namespace {

// localtime_r fills the caller's struct, so concurrent callers do not share one static result.
bool local_parts(std::time_t when, std::tm& parts) { return localtime_r(&when, &parts) != nullptr; }

std::string two_digits(int v) {
  std::string s = std::to_string(v);
  // Only single digits are padded: 7 becomes "07".
  return s.size() < 2 ? "0" + s : s;
}

// "<date> hh:mm:ss" where the date is already formatted.
std::string with_clock(const std::string& date, const std::tm& parts) {
  return date + " " + two_digits(parts.tm_hour) + ":" + two_digits(parts.tm_min) + ":" + two_digits(parts.tm_sec);
}

std::filesystem::path executable_path() {
  std::error_code ec;
  auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : p;
}

}  // namespace

std::string header_creation_date_text(std::time_t when) {
  std::tm parts{};
  if (!local_parts(when, parts)) return {};
  const std::string date =
      two_digits((parts.tm_year + 1900) % 100) + "-" + two_digits(parts.tm_mon + 1) + "-" + two_digits(parts.tm_mday);
  return with_clock(date, parts);
}

std::string general_date_time_text(std::time_t when) {
  std::tm parts{};
  if (!local_parts(when, parts)) return {};
  const std::string date =
      std::to_string(parts.tm_year + 1900) + "-" + two_digits(parts.tm_mon + 1) + "-" + two_digits(parts.tm_mday);
  return with_clock(date, parts);
}

std::string executable_base_name() {
  const auto p = executable_path();
  const std::string stem = p.stem().string();
  // A path with no stem, including the empty path returned when the link cannot be read, falls
  // back to the fixed name.
  return stem.empty() ? std::string("runora") : stem;
}

std::string executable_file_date_text() {
  const auto p = executable_path();
  if (p.empty()) return {};
  struct stat info {};
  if (::stat(p.c_str(), &info) != 0) return {};
  return general_date_time_text(info.st_mtime);
}

std::int32_t computer_uptime_mill() {
  timespec ts{};
  // CLOCK_BOOTTIME also counts time spent suspended.
  if (::clock_gettime(CLOCK_BOOTTIME, &ts) != 0) return 0;
  // For example, 2^32 + 5 ms (about 49.7 days) is stored as 5. Past 2^31 ms the signed result
  // becomes negative.
  const auto ms = static_cast<std::uint64_t>(ts.tv_sec) * 1000U + static_cast<std::uint64_t>(ts.tv_nsec) / 1000000U;
  // The tick count wraps at 2^32 like the multimedia timer; keep the low 32 bits.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(ms & 0xFFFFFFFFU));
}

}  // namespace runora
