/*
 * Holds six result rows, one per box. They are reloaded from the recording header, sorted by goal
 * time and then by click reading, and read by 1-based position.
 */
#include "timing/result_array.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "infra/error_handler.h"
#include "infra/error_locations.h"

namespace runora {
namespace {

std::array<Result_Row, ResultArray::kRows> empty_rows() {
  std::array<Result_Row, ResultArray::kRows> rows{};
  // Boxes are numbered 1 to 6 in array order; Load_Result_Array reads each row by this number.
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i].Box = static_cast<std::int16_t>(i + 1);
  return rows;
}

}  // namespace

ResultArray::ResultArray() : rows_(empty_rows()) {}

bool ResultArray::Load_Result_Array(const Cls_XML_header& header) {
  rows_ = empty_rows();
  try {
    for (Result_Row& r : rows_) {
      // Read into a copy so that a failing box keeps its empty row.
      Result_Row loaded = r;
      loaded.Time = header.Runo_Heat_time(r.Box, false);
      loaded.Split = header.Runo_Heat_time(r.Box, true);
      loaded.Dog = header.Runo_Dog_name(r.Box);
      loaded.Click = header.Runo_Heat_Click_Time(r.Box);
      loaded.DeadHeat = header.Runo_dead_heat(r.Box);
      // A stored 0 is taken as no time, so it sorts with the not-set code after every real time
      // instead of first.
      if (loaded.Time == 0) loaded.Time = time_code::not_set;
      if (loaded.Split == 0) loaded.Split = time_code::not_set;
      r = std::move(loaded);
    }
    return true;
  } catch (const std::exception& e) {
    report_failure(kForm_Runora, "Load_Result_Array", e);
    return false;
  }
}

void ResultArray::Sort_Result_Array() {
  // A stable sort on (time, click) is what repeated neighbour exchanges on "greater" give.
  std::stable_sort(rows_.begin(), rows_.end(), [](const Result_Row& a, const Result_Row& b) {
    if (a.Time != b.Time) return a.Time < b.Time;
    return a.Click < b.Click;
  });
}

const Result_Row& ResultArray::row(std::size_t n) const {
  if (n < 1 || n > kRows) throw std::out_of_range("result row " + std::to_string(n));
  return rows_[n - 1];
}

}  // namespace runora
