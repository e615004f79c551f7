#pragma once
// Module_OS_Version: the operating system's caption and the OS and processor bitness texts that
// recordings and error reports carry.
#include <string>
#include <string_view>

namespace runora {

// "64" or "32": the address width of the running kernel's machine (uname), so a 64-bit system
// says "64" even if this program were built for 32 bits. Empty text when it cannot be told; a
// failure of the query is reported as "GetOsBitness of Module Module_OS_Version".
std::string GetOsBitness();

// "64" or "32": the data width of the processor (the long-mode flag, or a 64-bit architecture);
// empty text when it cannot be told. Never reports a failure.
std::string Get_CPU_Bitness();

// PRETTY_NAME of /etc/os-release (else /usr/lib/os-release), or "Unknown OS".
std::string Get_Windows_Version();

// Pure parts, for tests.
std::string bitness_of_machine(std::string_view uname_machine);  // "x86_64" -> "64", "" when unknown
std::string os_caption_from_os_release(std::string_view os_release_text);  // "" when none

}  // namespace runora
