/*
 * Gathers processor facts from the "name : value" lines of /proc/cpuinfo and from the kernel's
 * maximum frequency. The default constructor reads the live files, the other takes texts, and both
 * go through parse. The first usable family and MHz entries win. A listed maximum frequency
 * overrides cpu MHz, and the online count takes precedence over counting "processor" lines.
 */
#include "infra/class_cpu_info.h"

#include <unistd.h>

#include <cmath>
#include <limits>

#include "infra/system_text_file.h"
#include "infra/text_fields.h"

namespace runora {

Class_CPUInfo::Class_CPUInfo() {
  const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
  parse(read_system_text("/proc/cpuinfo"),
        read_system_text("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq", 64),
        online > 0 && online <= std::numeric_limits<int>::max() ? static_cast<int>(online) : 0);
  page_size_ = ::sysconf(_SC_PAGESIZE);
}

Class_CPUInfo::Class_CPUInfo(std::string_view cpuinfo_text, std::string_view max_freq_khz_text,
                             int online_processors) {
  parse(cpuinfo_text, max_freq_khz_text, online_processors);
}

void Class_CPUInfo::parse(std::string_view cpuinfo_text, std::string_view max_freq_khz_text,
                          int online_processors) {
  int processors_listed = 0;
  bool family_seen = false;
  bool mhz_seen = false;
  auto small_int = [](std::string_view v) -> std::optional<int> {
    const auto n = leading_number(v);
    // Values above 1000000 are refused, leaving the field as if unread.
    if (!n || *n > 1'000'000U) return std::nullopt;
    return static_cast<int>(*n);
  };
  for_each_field(cpuinfo_text, ':', [&](std::string_view name, std::string_view value) {
    if (name == "processor") {
      ++processors_listed;
    } else if (!family_seen && (name == "cpu family" || name == "CPU architecture")) {
      if (const auto n = small_int(value)) {
        processor_type_ = *n;
        family_seen = true;
      }
      // ARM architecture 8 and up counts as handling 64-bit data.
      if (name == "CPU architecture" && processor_type_ >= 8) has_64bit_data_ = true;
    } else if (!mhz_seen && name == "cpu MHz") {
      if (const auto n = small_int(value)) {
        // "2994.375": the fraction decides the rounding of the whole megahertz.
        const std::size_t dot = value.find('.');
        // Rounds on the first decimal only: "2994.375" gives 2994 and "2994.5" gives 2995.
        const bool round_up = dot != std::string_view::npos && dot + 1 < value.size() && value[dot + 1] >= '5' &&
                              value[dot + 1] <= '9';
        mhz_ = *n + (round_up ? 1 : 0);
        mhz_seen = true;
      }
    } else if (name == "flags") {
      // " lm " among the flags: long mode, the 64-bit instruction set.
      const std::string padded = " " + std::string(value) + " ";
      if (padded.find(" lm ") != std::string::npos) has_64bit_data_ = true;
    }
  });
  number_of_processors_ = online_processors > 0 ? online_processors : processors_listed;
  // kHz to MHz, rounded to the nearest: 3600000 gives 3600, and 2999500 + 500 = 3000000 gives
  // 3000.
  if (const auto khz = leading_number(trim_blanks(max_freq_khz_text)); khz && *khz > 0 && *khz < 100'000'000U) {
    mhz_ = static_cast<std::int32_t>((*khz + 500U) / 1000U);
  }
}

}  // namespace runora
