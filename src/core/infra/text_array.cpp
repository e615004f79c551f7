/*
 * Keeps the one report array and turns it into report lines.
 */
#include "infra/text_array.h"

namespace runora {

ReportTexts& Text_Array() {
  static ReportTexts texts;
  return texts;
}

void Clear_Text_Array() { Text_Array().fill(std::string()); }

std::vector<std::string> report_entries(const ReportTexts& texts) {
  std::vector<std::string> entries;
  for (const std::string& t : texts) {
    // Entries after the first empty one are left out even when they hold text.
    if (t.empty()) break;
    entries.push_back(t);
  }
  return entries;
}

}  // namespace runora
