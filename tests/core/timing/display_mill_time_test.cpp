/*
 * Checks both forms of Display_Mill_Time. The full form starts with a space or a minus sign and
 * pads minutes to two digits. The compact form drops leading zeros. Hours appear only from one
 * hour on and are never padded.
 */
#include "timing/display_mill_time.h"

#include <gtest/gtest.h>

#include <limits>

namespace runora {
namespace {

TEST(DisplayMillTime, full_and_compact_forms) {
  struct Case {
    std::int32_t mill;
    const char* full;
    const char* compact;
  };
  // min is -2,147,483,648, whose magnitude does not fit in int32, yet its expected text mirrors
  // that of max.
  constexpr auto min = std::numeric_limits<std::int32_t>::min();
  constexpr auto max = std::numeric_limits<std::int32_t>::max();
  // Rounding to hundredths can carry past the day: 86,399,995 ms shows as 24:00:00,00, while
  // 86,400,000 itself wraps to 0. 90,000,000 is one hour past a day.
  const Case cases[] = {
      {29'870, " 00:29,87", "29,87"},
      {62'500, " 01:02,50", "1:02,50"},
      {3'725'000, " 1:02:05,00", "1:02:05,00"},
      {5'120, " 00:05,12", "5,12"},
      {0, " 00:00,00", "0,00"},
      {600'000, " 10:00,00", "10:00,00"},
      {60'000, " 01:00,00", "1:00,00"},
      {50'587'370, " 14:03:07,37", "14:03:07,37"},
      // hundredths round half to even
      {5, " 00:00,00", "0,00"},
      {15, " 00:00,02", "0,02"},
      {25, " 00:00,02", "0,02"},
      {26, " 00:00,03", "0,03"},
      {994, " 00:00,99", "0,99"},
      // 995 ms and more carry into the next second, minute and hour
      {995, " 00:01,00", "1,00"},
      {999, " 00:01,00", "1,00"},
      {59'995, " 01:00,00", "1:00,00"},
      {3'599'996, " 1:00:00,00", "1:00:00,00"},
      {86'399'995, " 24:00:00,00", "24:00:00,00"},
      // a day wraps
      {86'400'000, " 00:00,00", "0,00"},
      {90'000'000, " 1:00:00,00", "1:00:00,00"},
      // negative times
      {-1'500, "-00:01,50", "-1,50"},
      {-62'500, "-01:02,50", "-1:02,50"},
      {max, " 20:31:23,65", "20:31:23,65"},
      {min, "-20:31:23,65", "-20:31:23,65"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Display_Mill_Time(c.mill, false), c.full) << c.mill;
    EXPECT_EQ(Display_Mill_Time(c.mill, true), c.compact) << c.mill;
  }
}

}  // namespace
}  // namespace runora
