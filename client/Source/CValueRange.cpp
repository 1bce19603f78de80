/*
 * Tests points and pairs of areas by centre distance, rejecting first on the bounding circles and
 * comparing ReachAt only afterwards. An area that was never Set matches nothing.
 */
#include "CValueRange.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kTiny = 0.000001f;
}  // namespace

void CValueRange::Set(float a, float b) {
  m_bValid = true;
  m_fCentreX = m_fCentreY = 0.0f;
  m_bElliptic = a != b;
  m_fBound = std::max(a, b);
  m_fRadiusX = a;
  m_fRadiusY = m_bElliptic ? b : a;
}

float CValueRange::ReachAt(float fAngle) const {
  const float x = std::cos(fAngle) * m_fRadiusX, y = std::sin(fAngle) * m_fRadiusY;
  return std::sqrt(x * x + y * y);
}

bool CValueRange::Contains(float x, float y, float fMargin) const {
  if (!m_bValid) return false;
  const float dx = m_fCentreX - x, dy = m_fCentreY - y;
  const float d = std::sqrt(dx * dx + dy * dy);
  if (d > m_fBound + fMargin) return false;
  // At the centre there is no direction to measure, so the point counts as inside.
  if (!m_bElliptic || d < kTiny) return true;
  return d <= ReachAt(std::atan2(dy, dx)) + fMargin;
}

bool CValueRange::Overlaps(const CValueRange& a, const CValueRange& b, float fMargin) {
  if (&a == &b || !a.m_bValid || !b.m_bValid) return false;
  const float dx = b.m_fCentreX - a.m_fCentreX, dy = b.m_fCentreY - a.m_fCentreY;
  const float q = dx * dx + dy * dy;
  if (q < 1.0f) return true;
  const float reach = a.m_fBound + b.m_fBound + fMargin;
  // Comparing squares spares the root: bounds 3 and 2 with margin 1 give reach 6, so q = 40 is
  // rejected against 36.
  if (q > reach * reach) return false;
  if (a.m_bElliptic && b.m_bElliptic) return true;
  const float d = std::sqrt(q);
  if (d < kTiny) return true;
  // The second angle is turned by half a circle, since b reaches back towards a.
  return a.ReachAt(std::atan2(dy, dx)) + b.ReachAt(std::atan2(-dy, -dx)) + fMargin >= d;
}
