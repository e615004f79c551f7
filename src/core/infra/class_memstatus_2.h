#pragma once
// Class_Memstatus_2: total and available physical memory, read from /proc/meminfo when the object
// is made, and the memory text the machine description carries ("15.58 GB (73% Free)").
#include <cstdint>
#include <string>
#include <string_view>

namespace runora {

class Class_Memstatus_2 {
 public:
  // Reads the running machine.
  Class_Memstatus_2();
  // From the text of /proc/meminfo; for tests.
  explicit Class_Memstatus_2(std::string_view meminfo_text);

  std::uint64_t total_bytes() const { return total_; }
  std::uint64_t available_bytes() const { return available_; }

  // The total in its unit form, then " (", the free share in whole per cent, "% Free)".
  std::string Mem_Tot_phys() const;

 private:
  void parse(std::string_view meminfo_text);
  std::uint64_t total_ = 0;
  std::uint64_t available_ = 0;
};

// Unit form of a byte count: "<b> bytes" below 1 KB, KB with 1 decimal, MB and GB with 2 decimals,
// and empty text from 1024^4 bytes on.
std::string memory_amount_text(std::uint64_t bytes);

// memory_amount_text(total) + " (" + round(available / total * 100) + "% Free)"; a total of 0 (no
// memory figure could be read) shows 0 per cent rather than dividing by zero.
std::string memory_text(std::uint64_t total_bytes, std::uint64_t available_bytes);

}  // namespace runora
