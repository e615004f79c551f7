#pragma once
// Get_CPU_Info: the processor description and the operating system caption of the machine
// description, built once at start-up.
#include <cstdint>
#include <string>

namespace runora {

// "CPU= <type> <n> core <x.x>GHz": the processor family number, the number of logical
// processors and the nominal clock in GHz with one decimal ("." as the decimal mark).
std::string cpu_description_text(int processor_type, int processors, std::int32_t mhz);

// Fills globals().cpu_description and globals().windows_version. A failure is reported as
// "Get_CPU_Info of Module Module_globals" and leaves what was filled so far.
void Get_CPU_Info();

}  // namespace runora
