#pragma once
// The heat's result array: one row per starting box, loaded from the recording header and sorted
// by goal time, equal times in the order their boxes were clicked. Rebuilt for every display.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "recording/xml_header.h"
#include "timing/time_codes.h"

namespace runora {

struct Result_Row {
  std::int16_t Box = 0;                       // 1 to 6
  std::int32_t Time = time_code::not_set;     // goal time or code; 0 is loaded as not set
  std::int32_t Split = time_code::not_set;    // split time or code; 0 is loaded as not set
  std::int32_t Click = 0;                     // timer reading when the goal time was set
  std::string Dog;
  bool DeadHeat = false;                      // in a dead heat with the dog ranked above
};

class ResultArray {
 public:
  static constexpr std::size_t kRows = 6;

  // Rows for boxes 1 to 6 in box order, no times.
  ResultArray();

  // Rows for boxes 1 to 6 from the header; a time or split of 0 becomes 999999 (not set). The rows
  // start afresh, so a header that fails half-way leaves the boxes not reached without times; the
  // failure is reported as "Load_Result_Array of Form Form_Runora". True when all rows loaded.
  bool Load_Result_Array(const Cls_XML_header& header);

  // Ascending goal time (codes sort after times: DNF, DSQ, No Rnk, not set); equal times keep the
  // order in which they were clicked. Split times do not take part.
  void Sort_Result_Array();

  // Row n, 1 to 6, in the current order; throws std::out_of_range for any other n.
  const Result_Row& row(std::size_t n) const;
  const std::array<Result_Row, kRows>& rows() const { return rows_; }
  // For tests and tools that build a result by hand.
  std::array<Result_Row, kRows>& rows() { return rows_; }

 private:
  std::array<Result_Row, kRows> rows_;
};

}  // namespace runora
