#pragma once
// Ranked result rows for sheet tests, built the way the results are: a result array sorted and
// ranked by the timing code.
#include <string>
#include <vector>

#include "timing/ranked_result.h"
#include "timing/result_array.h"

namespace runora::test {

struct DogResult {
  std::int16_t box;
  std::string dog;
  std::int32_t time;   // 0: no time
  std::int32_t split;  // 0: no split
  bool dead_heat = false;
};

// Boxes not named get no time and an empty name. Clicks follow the list's order.
inline std::vector<RankedResultRow> ranked(const std::vector<DogResult>& dogs, std::int32_t box_delay = 0) {
  ResultArray a;
  std::int32_t click = 1;
  for (const DogResult& d : dogs) {
    Result_Row& r = a.rows()[static_cast<std::size_t>(d.box - 1)];
    r.Time = d.time == 0 ? time_code::not_set : d.time;
    r.Split = d.split == 0 ? time_code::not_set : d.split;
    r.Dog = d.dog;
    r.DeadHeat = d.dead_heat;
    r.Click = click++;
  }
  a.Sort_Result_Array();
  Compensations c;
  c.box_delay = box_delay;
  return ranked_result_rows(a, c);
}

}  // namespace runora::test
