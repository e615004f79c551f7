/*
 * Formats the processor description and stores it, with the operating system caption, in the
 * program globals; any failure is reported as Get_CPU_Info of Module_globals.
 */
#include "infra/get_cpu_info.h"

#include <charconv>

#include "infra/class_cpu_info.h"
#include "infra/error_handler.h"
#include "infra/module_os_version.h"
#include "infra/program_globals.h"

namespace runora {

std::string cpu_description_text(int processor_type, int processors, std::int32_t mhz) {
  char ghz[32];
  // Fixed notation with one decimal, so 2400 MHz gives "2.4"; to_chars writes '.' whatever the
  // locale.
  const auto r = std::to_chars(ghz, ghz + sizeof ghz, static_cast<double>(mhz) / 1000.0, std::chars_format::fixed, 1);
  return "CPU= " + std::to_string(processor_type) + " " + std::to_string(processors) + " core " +
         std::string(ghz, r.ptr) + "GHz";
}

void Get_CPU_Info() {
  try {
    const Class_CPUInfo cpu;
    globals().cpu_description = cpu_description_text(cpu.ProcessorType(), cpu.NumberOrfProcessors(), cpu.GetCPUSpeed());
    globals().windows_version = Get_Windows_Version();
  } catch (const std::exception& e) {
    report_failure(Container{"Module", "Module_globals"}, "Get_CPU_Info", e);
  }
}

}  // namespace runora
