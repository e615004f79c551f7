#pragma once
// Whole-number division that fails the way the report expects instead of being undefined.
#include <concepts>
#include <limits>

#include "infra/failure.h"

namespace runora {

// a / b; throws Failure 11 "Division by zero" for b == 0 and Failure 6 "Overflow" for the one
// quotient that does not fit (the most negative value divided by -1).
template <std::integral T>
T checked_divide(T a, T b) {
  if (b == 0) throw Failure(failure_number::division_by_zero, "Division by zero");
  if constexpr (std::is_signed_v<T>) {
    if (a == std::numeric_limits<T>::min() && b == -1) throw Failure(failure_number::overflow, "Overflow");
  }
  return static_cast<T>(a / b);
}

}  // namespace runora
