/*
 * Checks the texts that describe the machine and the program: memory sizes, parsing of meminfo and
 * cpuinfo text, the CPU summary, bitness, the OS caption and the About text. Most cases pass text
 * straight to the parsers, so their results do not depend on the host. The ModuleOsVersion case
 * ends with checks against the running machine that test only the form of the result.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include <pugixml.hpp>

#include "infra/about_text.h"
#include "infra/class_cpu_info.h"
#include "infra/class_memstatus_2.h"
#include "infra/get_cpu_info.h"
#include "infra/module_os_version.h"

namespace runora {
namespace {

// These are binary units, so 1 KB is 1024 bytes.
constexpr std::uint64_t KB = 1024, MB = KB * KB, GB = MB * KB, TB = GB * KB;

// Below 1 KB the count is whole bytes, KB uses one decimal and MB and GB use two. From 1 TB upward
// the text is empty.
TEST(MemoryAmountText, uses_the_unit_of_the_size) {
  const struct {
    std::uint64_t bytes;
    const char* text;
  } cases[] = {
      {0, "0 bytes"},
      {1023, "1023 bytes"},
      {1024, "1.0 KB"},
      {1536, "1.5 KB"},
      {MB - 1, "1024.0 KB"},  // rounding may reach the next unit's size; the unit follows the count
      {MB, "1.00 MB"},
      {MB + 5243, "1.01 MB"},  // 1.0050006 rounds up
      {GB - 1, "1024.00 MB"},
      {16 * GB, "16.00 GB"},
      {16'729'169'920ULL, "15.58 GB"},
      {TB - 1, "1024.00 GB"},
      {TB, ""},
      {UINT64_MAX, ""},
  };
  // The byte count is streamed so that a failing case names its input.
  for (const auto& c : cases) EXPECT_EQ(memory_amount_text(c.bytes), c.text) << c.bytes;
}

TEST(MemoryText, adds_the_free_share) {
  EXPECT_EQ(memory_text(16 * GB, 4 * GB), "16.00 GB (25% Free)");
  // The free share is rounded: 2 of 3 GB is 66.7%, shown as 67.
  EXPECT_EQ(memory_text(3 * GB, 2 * GB), "3.00 GB (67% Free)");
  // A total past the last unit leaves only the share, with its leading space.
  EXPECT_EQ(memory_text(2 * TB, TB), " (50% Free)");
  // A zero total gives 0% rather than dividing by zero.
  EXPECT_EQ(memory_text(0, 0), "0 bytes (0% Free)");
}

TEST(Class_Memstatus_2, reads_meminfo_and_refuses_nonsense) {
  // MemAvailable, not MemFree, is the free figure: 12167256 / 16336804 is about 0.745, shown as
  // 74%.
  const Class_Memstatus_2 m("MemTotal:       16336804 kB\nMemFree:  1000 kB\nMemAvailable:   12167256 kB\n");
  EXPECT_EQ(m.total_bytes(), 16336804ULL * KB);
  EXPECT_EQ(m.Mem_Tot_phys(), "15.58 GB (74% Free)");

  // Without MemAvailable, MemFree is used: 1024 of 2048 kB is 50%, and 2048 kB is 2.00 MB.
  EXPECT_EQ(Class_Memstatus_2("MemTotal: 2048 kB\nMemFree: 1024 kB\n").Mem_Tot_phys(), "2.00 MB (50% Free)");
  // Overflowing, negative or garbage figures read as nothing; available never exceeds the total.
  EXPECT_EQ(Class_Memstatus_2("MemTotal: 99999999999999999999 kB\n").total_bytes(), 0U);
  EXPECT_EQ(Class_Memstatus_2("MemTotal: -5 kB\n\xff\x00:").total_bytes(), 0U);
  // The 9 kB available is capped at the 1 kB total, giving 100%.
  EXPECT_EQ(Class_Memstatus_2("MemTotal: 1 kB\nMemAvailable: 9 kB\n").Mem_Tot_phys(), "1.0 KB (100% Free)");
}

TEST(Class_CPUInfo, reads_family_processors_speed_and_width) {
  const char* x86 =
      "processor\t: 0\ncpu family\t: 6\ncpu MHz\t\t: 2994.512\nflags\t\t: fpu vme lm sse2\n"
      "processor\t: 1\ncpu family\t: 6\ncpu MHz\t\t: 800.000\n";
  // Without a nominal maximum or a processor count, the processors are counted from the
  // "processor" lines, and the 2994.512 MHz figure rounds to 2995.
  const Class_CPUInfo a(x86, "", 0);
  EXPECT_EQ(a.ProcessorType(), 6);
  EXPECT_EQ(a.NumberOrfProcessors(), 2);
  EXPECT_EQ(a.GetCPUSpeed(), 2995);
  // The "lm" flag in the flags line marks 64-bit data.
  EXPECT_TRUE(a.Has64BitData());

  // 3600000 divided by 1000 gives 3600; the non-zero count argument replaces the two counted
  // processor lines.
  const Class_CPUInfo b(x86, "3600000\n", 8);  // the kernel's nominal maximum wins over "cpu MHz"
  EXPECT_EQ(b.NumberOrfProcessors(), 8);
  EXPECT_EQ(b.GetCPUSpeed(), 3600);

  // Without "cpu family", "CPU architecture" gives the type; a speed text that is not a number
  // gives 0.
  const Class_CPUInfo arm("processor : 0\nCPU architecture: 8\n", "garbage", 4);
  EXPECT_EQ(arm.ProcessorType(), 8);
  EXPECT_EQ(arm.GetCPUSpeed(), 0);
  EXPECT_TRUE(arm.Has64BitData());

  const Class_CPUInfo junk("cpu family: 99999999999999\nflags: clmul\n\xff\xfe", "", 1);
  // A family figure too large to read gives 0.
  EXPECT_EQ(junk.ProcessorType(), 0);
  EXPECT_FALSE(junk.Has64BitData());  // "clmul" is not the long-mode flag
}

TEST(CpuDescriptionText, has_the_report_form) {
  // The speed is given in MHz and shown in GHz with one decimal, so 2994 becomes 3.0.
  EXPECT_EQ(cpu_description_text(6, 8, 3600), "CPU= 6 8 core 3.6GHz");
  EXPECT_EQ(cpu_description_text(23, 16, 2994), "CPU= 23 16 core 3.0GHz");
  EXPECT_EQ(cpu_description_text(0, 1, 0), "CPU= 0 1 core 0.0GHz");
}

TEST(ModuleOsVersion, tells_bitness_and_caption) {
  EXPECT_EQ(bitness_of_machine("x86_64"), "64");
  EXPECT_EQ(bitness_of_machine("aarch64"), "64");
  EXPECT_EQ(bitness_of_machine("i686"), "32");
  EXPECT_EQ(bitness_of_machine("armv7l"), "32");
  // Machine names that are not recognized give empty text rather than a guess.
  EXPECT_EQ(bitness_of_machine("weird"), "");

  EXPECT_EQ(os_caption_from_os_release("NAME=\"Debian\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"),
            "Debian GNU/Linux 12 (bookworm)");
  EXPECT_EQ(os_caption_from_os_release("PRETTY_NAME=Plain\n"), "Plain");
  EXPECT_EQ(os_caption_from_os_release("NAME=x\n"), "");
  // Control bytes are dropped from the caption; the printable characters around them stay.
  EXPECT_EQ(os_caption_from_os_release("PRETTY_NAME=\"a\x01\x1b[2Jb\"\n"), "a[2Jb");

  // The running machine gives a non-empty caption, and a bitness the machine can have.
  EXPECT_FALSE(Get_Windows_Version().empty());
  const std::string os = GetOsBitness();
  // On the host only the form is checked, and a 64-bit OS implies a 64-bit CPU.
  EXPECT_TRUE(os == "64" || os == "32") << os;
  if (os == "64") {
    EXPECT_EQ(Get_CPU_Bitness(), "64");
  }
}

}  // namespace
}  // namespace runora

namespace runora {
namespace {

TEST(AboutText, names_program_build_libraries_and_the_machine_of_the_error_report) {
  // The packed number reads as major times 1000 plus minor times 10: 1130 gives 1.13 and 190 gives
  // 0.19.
  EXPECT_EQ(pugixml_version_text(1130), "1.13");
  EXPECT_EQ(pugixml_version_text(190), "0.19");
  // The packed number reads as major times 1000000, plus minor times 1000, plus patch: 2001005
  // gives 2.1.5.
  EXPECT_EQ(libjpeg_turbo_version_text(2001005), "2.1.5");
  EXPECT_EQ(libjpeg_turbo_version_text(3000090), "3.0.90");

  AboutFacts f;
  f.report.version_text = "1.0.0";
  f.report.compile_date = "2024-05-01 14:00";
  f.report.file_date = "01.05.2024 14:01:00";
  f.report.program_folder = "/opt/runora";
  f.report.computer_name = "track-pc";
  f.report.windows_version = "Debian GNU/Linux 12 (bookworm)";
  f.report.cpu_bitness = "64";
  f.report.os_bitness = "64";
  f.executable_path = "/opt/runora/runora";
  f.cpu_description = "CPU= 6 4 core 3.6GHz";
  f.memory_text = "15.58 GB (73% Free)";
  f.board_backend = "Track simulator";
  f.libraries = {{"Qt", "6.4.2"}, {"pugixml", "1.13"}};
  // The board backend is listed under Libraries, and a bitness is appended to both the processor
  // line and the OS line.
  EXPECT_EQ(about_text(f),
            "Runora dog race timing\n"
            "Version 1.0.0, built 2024-05-01 14:00\n"
            "Program file: /opt/runora/runora, dated 01.05.2024 14:01:00\n"
            "\n"
            "Libraries:\n"
            "  Qt 6.4.2\n"
            "  pugixml 1.13\n"
            "  Board: Track simulator\n"
            "\n"
            "System:\n"
            "  Computer name: track-pc\n"
            "  Processor: CPU= 6 4 core 3.6GHz, 64 bit\n"
            "  Memory: 15.58 GB (73% Free)\n"
            "  Operating system: Debian GNU/Linux 12 (bookworm), 64 bit\n"
            "  Program folder: /opt/runora\n");
  // The libraries this program is built with are listed by the core itself.
  const auto core = core_library_versions();
  // The core lists exactly pugixml first and libjpeg-turbo second.
  ASSERT_EQ(core.size(), 2U);
  EXPECT_EQ(core[0].name, "pugixml");
  EXPECT_EQ(core[0].version, pugixml_version_text(PUGIXML_VERSION));
  EXPECT_EQ(core[1].name, "libjpeg-turbo");
}

}  // namespace
}  // namespace runora
