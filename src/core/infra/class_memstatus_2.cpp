/*
 * Reads MemTotal, MemAvailable and MemFree from /proc/meminfo text, keeping the first of each, and
 * formats the total and the free share for the machine description. The default constructor reads
 * the live file, the other takes text, and both go through parse.
 */
#include "infra/class_memstatus_2.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "infra/system_text_file.h"
#include "infra/text_fields.h"

namespace runora {
namespace {

std::string fixed(double v, int decimals) {
  char buffer[64];
  // to_chars rounds to the given decimals, so 1.5 GiB with 2 decimals gives "1.50".
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals);
  return std::string(buffer, r.ptr);
}

// "16318520 kB" -> bytes; nothing for a figure that is not a number or would overflow.
std::optional<std::uint64_t> kilobytes_to_bytes(std::string_view value) {
  const auto kb = leading_number(value);
  // Above max/1024 the multiplication would wrap, so the figure is dropped instead.
  if (!kb || *kb > std::numeric_limits<std::uint64_t>::max() / 1024U) return std::nullopt;
  return *kb * 1024U;
}

}  // namespace

std::string memory_amount_text(std::uint64_t bytes) {
  constexpr double kKB = 1024.0;
  const double b = static_cast<double>(bytes);
  if (bytes < 1024U) return std::to_string(bytes) + " bytes";
  // Thresholds are powers of 1024. 16318520 kB is 16710164480 bytes, below 1<<40, and divided by
  // 1024^3 it is 15.56, giving "15.56 GB".
  if (bytes < (1ULL << 20)) return fixed(b / kKB, 1) + " KB";
  if (bytes < (1ULL << 30)) return fixed(b / (kKB * kKB), 2) + " MB";
  if (bytes < (1ULL << 40)) return fixed(b / (kKB * kKB * kKB), 2) + " GB";
  return {};
}

std::string memory_text(std::uint64_t total_bytes, std::uint64_t available_bytes) {
  long long percent = 0;
  if (total_bytes > 0) {
    // Two thirds available gives 66.67, which rounds to 67 per cent.
    percent = std::llround(static_cast<double>(available_bytes) / static_cast<double>(total_bytes) * 100.0);
  }
  return memory_amount_text(total_bytes) + " (" + std::to_string(percent) + "% Free)";
}

Class_Memstatus_2::Class_Memstatus_2() { parse(read_system_text("/proc/meminfo", 64 * 1024)); }

Class_Memstatus_2::Class_Memstatus_2(std::string_view meminfo_text) { parse(meminfo_text); }

void Class_Memstatus_2::parse(std::string_view meminfo_text) {
  std::optional<std::uint64_t> total, available, free;
  for_each_field(meminfo_text, ':', [&](std::string_view name, std::string_view value) {
    if (name == "MemTotal" && !total) total = kilobytes_to_bytes(value);
    else if (name == "MemAvailable" && !available) available = kilobytes_to_bytes(value);
    else if (name == "MemFree" && !free) free = kilobytes_to_bytes(value);
  });
  total_ = total.value_or(0);
  // Kernels before 3.14 have no MemAvailable; the free memory is the nearest figure then.
  available_ = available ? *available : free.value_or(0);
  // Available is capped at the total, so the share shown never exceeds 100 per cent.
  if (available_ > total_) available_ = total_;
}

std::string Class_Memstatus_2::Mem_Tot_phys() const { return memory_text(total_, available_); }

}  // namespace runora
