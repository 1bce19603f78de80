// Float 2- and 3-vectors of the field, effects and sprites.
#pragma once

namespace qvk {

class CNVec2 {
 public:
  float x = 0.0f;
  float y = 0.0f;

  CNVec2() = default;
  CNVec2(float fx, float fy) : x(fx), y(fy) {}

  float Length() const;
  // Scales to length 1; a vector shorter than 1e-6 becomes (0, 0) and gives false.
  bool Normalize();
  // Length within 0.999999 to 1.000001.
  bool IsNormalized() const;
  // this = the normal (p1.y - p0.y, -(p1.x - p0.x)) of the segment p0-p1, not scaled.
  void SetSegmentNormal(const CNVec2& p0, const CNVec2& p1);
  // eps 0: exact equality; otherwise both components within the open range +-eps.
  bool IsNearlyEqual(const CNVec2& b, float eps) const;
};

class CNVec3 {
 public:
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  CNVec3() = default;
  CNVec3(float fx, float fy, float fz) : x(fx), y(fy), z(fz) {}

  CNVec3& operator+=(const CNVec3& v) {
    x += v.x, y += v.y, z += v.z;
    return *this;
  }
  // Each component equal to 0 (minus zero counts; NaN does not).
  bool IsZero() const { return x == 0.0f && y == 0.0f && z == 0.0f; }
  float Length() const;
  // Scales to length 1; a vector of length 1e-6 or less becomes zero and gives false.
  bool Normalize();
};

// False for a component that is not finite, holds an uninitialised-memory
// fill pattern or is +-FLT_MAX; each finding is reported by an assertion.
bool NIsValidVec3(const CNVec3& v);

}  // namespace qvk
