/*
 * Provides length, normalization and comparison for vectors of two and three floats, plus a
 * validity test for the latter. Normalize divides by Length, or zeroes the vector and returns
 * false when it is too short to give a direction. NIsValidVec3 passes its components through
 * Check, and the Finding selects the message in FINDING_TEXT.
 */
#include "Sys_CNVec.h"

#include "Sys_CustomAssert.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace qvk {

namespace {
constexpr float NORMAL_EPS = 1e-6f;

// What makes a component invalid: not finite, a fill pattern of freed, fresh
// or guard memory of the debug run time, or the largest float.
enum Finding {
  NOT_FINITE,
  FILL_CC,
  FILL_CD,
  FILL_FE,
  PLUS_MAX,
  MINUS_MAX,
  // Sizes the rows of FINDING_TEXT, so the findings above must stay in the order of the texts in
  // NVEC_FINDINGS. VALID has the same number and must not be used as an index.
  FINDING_COUNT,
  VALID = FINDING_COUNT
};

#define NVEC_FINDINGS(c)                                                                    \
  {                                                                                         \
    "!\"!_finite(v." c ")\"", "!\"v." c " == 0xcccccccc\"", "!\"v." c " == 0xcdcdcdcd\"",   \
        "!\"v." c " == 0xfefefefe\"", "!\"v." c " == FLT_MAX\"", "!\"v." c " == -FLT_MAX\"" \
  }
constexpr const char* FINDING_TEXT[3][FINDING_COUNT] = {NVEC_FINDINGS("x"), NVEC_FINDINGS("y"),
                                                        NVEC_FINDINGS("z")};
#undef NVEC_FINDINGS

Finding Check(float f) {
  if (!std::isfinite(f)) return NOT_FINITE;
  uint32_t bits;
  // The fill patterns are finite floats that pass the test above, so the bits are compared; memcpy
  // gets them without breaking the aliasing rules.
  std::memcpy(&bits, &f, sizeof bits);
  if (bits == 0xccccccccu) return FILL_CC;
  if (bits == 0xcdcdcdcdu) return FILL_CD;
  if (bits == 0xfefefefeu) return FILL_FE;
  if (f == FLT_MAX) return PLUS_MAX;
  if (f == -FLT_MAX) return MINUS_MAX;
  return VALID;
}
}  // namespace

float CNVec2::Length() const {
  return std::sqrt(x * x + y * y);
}

bool CNVec2::Normalize() {
  const float len = Length();
  if (len < NORMAL_EPS) {
    x = y = 0.0f;
    return false;
  }
  x /= len, y /= len;
  return true;
}

bool CNVec2::IsNormalized() const {
  const float len = Length();
  return len >= 0.999999f && len < 1.000001f;
}

void CNVec2::SetSegmentNormal(const CNVec2& p0, const CNVec2& p1) {
  // The direction turned by 90 degrees, not scaled to unit length: (0, 0) to (3, 0) gives (0, -3).
  x = p1.y - p0.y;
  y = -(p1.x - p0.x);
}

bool CNVec2::IsNearlyEqual(const CNVec2& b, float eps) const {
  // With eps 0 the strict comparisons below could not hold even for equal vectors.
  if (eps == 0.0f) return x == b.x && y == b.y;
  return x - eps < b.x && b.x < x + eps && y - eps < b.y && b.y < y + eps;
}

float CNVec3::Length() const {
  return std::sqrt(x * x + y * y + z * z);
}

bool CNVec3::Normalize() {
  const float len = Length();
  if (len <= NORMAL_EPS) {
    x = y = z = 0.0f;
    return false;
  }
  x /= len, y /= len, z /= len;
  return true;
}

bool NIsValidVec3(const CNVec3& v) {
  const float comps[3] = {v.x, v.y, v.z};
  bool valid = true;
  for (int c = 0; c < 3; ++c) {
    const Finding f = Check(comps[c]);
    // The loop goes on after a bad component, so each one gets its own report.
    if (f == VALID) continue;
    NASSERT_REPORT_(0, nullptr, FINDING_TEXT[c][f]);
    valid = false;
  }
  return valid;
}

}  // namespace qvk
