#pragma once
// Codes stored in a box's goal time in place of a time. Every value from 888886 on is a code, so
// real times stay below 888886 ms (14 min 48.886 s). Codes sort after all times in this order.
#include <cstdint>

namespace runora::time_code {

inline constexpr std::int32_t did_not_finish = 888886;  // "DNF"
inline constexpr std::int32_t disqualified = 888887;    // "DSQ"
inline constexpr std::int32_t no_rank = 888888;         // "No Rnk", and the "No time" menu command
inline constexpr std::int32_t not_set = 999999;         // never stored: 0 becomes this in the result array
inline constexpr std::int32_t first_code = did_not_finish;

constexpr bool is_code(std::int32_t time) { return time >= first_code; }

}  // namespace runora::time_code
