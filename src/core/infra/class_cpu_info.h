#pragma once
// Class_CPUInfo: the processor facts the machine description is built from, read from
// /proc/cpuinfo and the kernel's frequency table when the object is made.
#include <cstdint>
#include <string>
#include <string_view>

namespace runora {

class Class_CPUInfo {
 public:
  // Reads the running machine.
  Class_CPUInfo();
  // From the texts of /proc/cpuinfo and /sys/.../cpuinfo_max_freq (kHz, may be empty) and the
  // number of online logical processors; for tests and other machines.
  Class_CPUInfo(std::string_view cpuinfo_text, std::string_view max_freq_khz_text, int online_processors);

  // The processor family number ("cpu family"; "CPU architecture" on ARM), 0 when unknown.
  int ProcessorType() const { return processor_type_; }
  int NumberOrfProcessors() const { return number_of_processors_; }
  long PageSize() const { return page_size_; }
  // Nominal clock in MHz: the highest frequency the kernel lists, else the "cpu MHz" of the first
  // processor; 0 when neither can be read.
  std::int32_t GetCPUSpeed() const { return mhz_; }
  // The x86 "lm" (long mode) flag or a 64-bit ARM architecture: the processor handles 64-bit data.
  bool Has64BitData() const { return has_64bit_data_; }

 private:
  void parse(std::string_view cpuinfo_text, std::string_view max_freq_khz_text, int online_processors);

  int processor_type_ = 0;
  int number_of_processors_ = 0;
  long page_size_ = 0;
  std::int32_t mhz_ = 0;
  bool has_64bit_data_ = false;
};

}  // namespace runora
