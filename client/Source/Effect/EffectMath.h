// Number helpers of the effect code.
#pragma once

#include <Sys_CNVec.h>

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

inline qvk::CNVec3 EffectVecSub(const qvk::CNVec3& a, const qvk::CNVec3& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

// The cubic Hermite curve from p0 (tangent t0) to p1 (tangent t1) at s.
inline qvk::CNVec3 EffectHermite(const qvk::CNVec3& p0, const qvk::CNVec3& t0, const qvk::CNVec3& p1,
                                 const qvk::CNVec3& t1, float s) {
  const float s2 = s * s, s3 = s2 * s;
  const float h0 = 2.0f * s3 - 3.0f * s2 + 1.0f, h1 = s3 - 2.0f * s2 + s;
  const float h2 = -2.0f * s3 + 3.0f * s2, h3 = s3 - s2;
  return {h0 * p0.x + h1 * t0.x + h2 * p1.x + h3 * t1.x, h0 * p0.y + h1 * t0.y + h2 * p1.y + h3 * t1.y,
          h0 * p0.z + h1 * t0.z + h2 * p1.z + h3 * t1.z};
}
