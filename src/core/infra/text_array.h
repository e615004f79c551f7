#pragma once
// Text_Array: the lines of the current error report, numbered 1 to 20 (stored at 0 to 19). The
// report is the entries from the first up to the first empty one.
#include <array>
#include <string>
#include <vector>

namespace runora {

using ReportTexts = std::array<std::string, 20>;

// The program's one report text.
ReportTexts& Text_Array();

// Sets all 20 entries to empty text.
void Clear_Text_Array();

// The entries from the first up to, not including, the first empty one.
std::vector<std::string> report_entries(const ReportTexts& texts);

}  // namespace runora
