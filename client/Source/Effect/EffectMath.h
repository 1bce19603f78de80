// Number helpers of the effect code.
#pragma once

#include <cmath>
#include <cstdint>

// Truncated toward zero; values beyond the 32-bit range stop at its ends and
// not-a-number gives 0 (the conversion itself would be undefined).
inline int32_t EffectTruncInt(float f) {
  if (std::isnan(f)) return 0;
  if (f >= 2147483647.0f) return INT32_MAX;
  if (f <= -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(f);
}
