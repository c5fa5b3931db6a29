#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Doubles become whole numbers by rounding to the nearest, halves to even
// (59.5 -> 60, 58.5 -> 58), clamped to the 32-bit range.
inline int RoundHalfEven(double v) {
  if (std::isnan(v)) return 0;
  const double r = std::nearbyint(v);  // the default rounding mode is to-nearest-even
  if (r >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (r <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(r);
}
