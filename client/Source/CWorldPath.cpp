/*
 * Builds world routes from lattice routes, reverses, compares and thins them. The stored length is
 * recomputed by the functions that build or change the points here; code that edits the public
 * points directly must call ComputeLength itself.
 */
#include "CWorldPath.h"

#include "CFieldMapData.h"
#include "CRoutePath.h"
#include "PointHelpers.h"

#include <algorithm>
#include <cmath>

namespace {

float Distance(const qvk::CNVec2& a, const qvk::CNVec2& b) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

// The other path must be a different object, since its start is read after this one's has been
// overwritten.
void CWorldPath::AssignReversed(const CWorldPath& other) {
  m_Start = other.m_Goal;
  m_Goal = other.m_Start;
  m_Points.assign(other.m_Points.rbegin(), other.m_Points.rend());
  ComputeLength();
}

float CWorldPath::ComputeLength() {
  float length = 0.0f;
  qvk::CNVec2 from = m_Start;
  // Point 0 is skipped because m_Start takes its place. From (0,0) through (3,4) to (3,10) gives 5
  // + 6 = 11; with fewer than two points the length is 0.
  for (size_t i = 1; i < m_Points.size(); ++i) {
    length += Distance(from, m_Points[i]);
    from = m_Points[i];
  }
  m_fLength = length;
  return length;
}

bool CWorldPath::IsEqual(const CWorldPath& other) const {
  // The size test comes first and keeps std::equal within the other path's points. The lengths are
  // compared exactly, without tolerance.
  return m_Points.size() == other.m_Points.size() && IsSamePos2D(m_Start, other.m_Start) &&
         IsSamePos2D(m_Goal, other.m_Goal) && m_fLength == other.m_fLength &&
         std::equal(m_Points.begin(), m_Points.end(), other.m_Points.begin(), IsSamePos2D);
}

bool CWorldPath::Smooth(const CFieldMapData& map) {
  if (IsSamePos2D(m_Start, m_Goal) || m_Points.size() < 3) return true;
  std::vector<qvk::CNVec2> kept{m_Points.front()};
  qvk::CNVec2 anchor = m_Points.front();
  for (size_t j = 2; j < m_Points.size(); ++j) {
    // With P0 to P4, if P0-P2 is clear and P0-P3 blocked, P2 is kept and becomes the anchor, and
    // P2-P4 is tested next. Neighbouring points are not tested, so each original segment is taken
    // as passable.
    if (!IsSamePos2D(m_Points[j], anchor) && map.IsLineClear(anchor, m_Points[j])) continue;
    kept.push_back(m_Points[j - 1]);
    anchor = m_Points[j - 1];
  }
  kept.push_back(m_Points.back());
  m_Points = std::move(kept);
  // Dropped corners shorten the route, so the old length no longer holds.
  ComputeLength();
  return true;
}

void CWorldPath::Clear() {
  m_Points.clear();
  m_Start = m_Goal = {};
  m_fLength = 0.0f;
}

void LatticePathToWorldPath(const CFieldMapData& map, CWorldPath* pOut, const CRoutePath& path) {
  pOut->m_Start = map.LatticeToWorld(path.m_ptResultStart);
  pOut->m_Goal = map.LatticeToWorld(path.m_ptResultGoal);
  pOut->m_Points.clear();
  for (const POINT& pt : path.m_ResultPoints) pOut->m_Points.push_back(map.LatticeToWorld(pt));
  // Needs the start and the points already converted.
  pOut->ComputeLength();
}

// A diagonal step counts as the root of 2: (0,0), (1,1), (1,3) gives about 3.41.
float LatticePolylineLength(const CRoutePath& path) {
  const std::vector<POINT>& points = path.m_ResultPoints;
  float length = 0.0f;
  for (size_t i = 1; i < points.size(); ++i) {
    const qvk::CNVec2 a(static_cast<float>(points[i - 1].x), static_cast<float>(points[i - 1].y));
    length += Distance(a, {static_cast<float>(points[i].x), static_cast<float>(points[i].y)});
  }
  return length;
}
