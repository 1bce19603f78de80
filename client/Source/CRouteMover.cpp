/*
 * Moves a position along the points of a path, one frame's step at a time. SetPath starts a route
 * or joins a new one to it, SetUpSegment derives target, heading, direction and velocity from
 * m_nIndex, and StepWith moves m_Pos and raises the index when a point is reached. The step
 * functions read the values of the last SetUpSegment, so a change of index or points must leave
 * them matching the current segment. The predictions run the same stepping on a copy and leave the
 * mover itself as it was.
 */
#include "CRouteMover.h"

#include "CFieldMapData.h"
#include "CharaDirs.h"
#include "PointHelpers.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

using Vec = qvk::CNVec2;

constexpr float kPi = 3.14159265f;
// The target counts as passed when the direction to it is this far or more off the heading.
constexpr float kBehindDegrees = 70.0f;
constexpr float kCos45 = 0.70710677f;

Vec Add(const Vec& a, const Vec& b) {
  return {a.x + b.x, a.y + b.y};
}
Vec Sub(const Vec& a, const Vec& b) {
  return {a.x - b.x, a.y - b.y};
}
Vec Scale(const Vec& a, float k) {
  return {a.x * k, a.y * k};
}
float Dot(const Vec& a, const Vec& b) {
  return a.x * b.x + a.y * b.y;
}
float Length(const Vec& a) {
  return std::sqrt(Dot(a, a));
}
// The unit vector of a; (0, 0) when it is at most 1e-6 long.
Vec Unit(const Vec& a) {
  const float length = Length(a);
  return length <= 1e-6f ? Vec() : Scale(a, 1.0f / length);
}

}  // namespace

float GetDefaultMoveSpeed() {
  return CRouteMover::kMoveSpeed;
}

float FloatAbs(float f) {
  return std::fabs(f);
}

// The upper bound is the largest float below 2^31; 2147483648.0f itself would overflow the cast.
// Not-a-number is handled first because clamp would pass it through.
int32_t TruncFrames(float fFrames) {
  if (std::isnan(fFrames)) return 0;
  return static_cast<int32_t>(std::clamp(fFrames, -2147483648.0f, 2147483520.0f));
}

float ClampMoveSpeed(float fSpeed) {
  // Written as a negated comparison so that not-a-number, which fails every comparison, also ends
  // at the minimum.
  if (!(fSpeed > kMinMoveSpeed)) return kMinMoveSpeed;
  return std::min(fSpeed, kMaxMoveSpeed);
}

void CRouteMover::Init(CFieldMapData* pMap) {
  m_dwGeneration = 0;
  m_Pos = m_Target = m_BaseVelocity = m_Heading = {};
  m_nIndex = -1;
  m_fSpeed = 1.0f;
  m_dwDir = 0;
  m_fDistance = 0.0f;
  m_byStopping = 0;
  m_Path.Clear();
  m_pMap = pMap;
}

POINT CRouteMover::GetLatticePos() const {
  if (!m_pMap) return {0, 0};
  return m_pMap->WorldToLattice(IsMoving() ? m_Path.m_Goal : m_Pos);
}

bool CRouteMover::AddSpeedMark(const qvk::CNVec2& pos, float fSpeed) {
  m_SpeedMarks.push_back({pos.x, pos.y, fSpeed});
  return true;
}

void CRouteMover::GoIdle() {
  m_nIndex = -1;
  m_Path.Clear();
}

void CRouteMover::SetUpSegment() {
  const std::vector<Vec>& points = m_Path.m_Points;
  // The test for less than 1 comes first, so the cast to size_t never sees a negative index.
  if (m_nIndex < 1 || static_cast<size_t>(m_nIndex) >= points.size()) {
    // No segment left: it stands where it is.
    m_Target = m_Pos;
    GoIdle();
    return;
  }
  // Snaps to the segment's first point, which drops the rounding error or overshoot of the segment
  // before. Step puts m_Pos itself into the points, so nothing jumps there.
  m_Pos = points[static_cast<size_t>(m_nIndex) - 1];
  m_Target = points[static_cast<size_t>(m_nIndex)];
  m_Heading = Unit(Sub(m_Target, m_Pos));
  const float angle = std::atan2(m_Heading.y, m_Heading.x);
  m_dwDir = static_cast<uint32_t>(GetDir8FromAngle(angle));
  float k = 1.0f;
  // Shortens the velocity by the heading's vertical share. Heading (1, 0) keeps 3.0 units a frame,
  // (0, 1) gets 0.7 * 3.0 = 2.1, and a 45 degree diagonal gets sqrt(0.5 + 0.245) * 3.0, about
  // 2.59.
  if (m_Heading.y != 0.0f) {
    const float c = std::cos(angle), s = kVerticalFactor * std::sin(angle);
    k = m_Heading.x == 0.0f ? kVerticalFactor : std::sqrt(c * c + s * s);
  }
  m_BaseVelocity = Scale(m_Heading, k * kMoveSpeed);
}

// Afterwards the current segment runs from points[0] to points[1]. With A A B C and index 3,
// erasing the second A lowers the index to 2, then A is dropped and B C stays with index 1.
void CRouteMover::Compact() {
  if (!IsMoving()) return;
  std::vector<Vec>& points = m_Path.m_Points;
  for (size_t i = 1; i < points.size();) {
    if (!IsSamePos2D(points[i], points[i - 1])) {
      ++i;
      continue;
    }
    points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
    if (static_cast<int32_t>(i) < m_nIndex) --m_nIndex;
  }
  if (m_nIndex == 1) return;
  const size_t drop = std::min(points.size(), static_cast<size_t>(m_nIndex - 1));
  points.erase(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(drop));
  m_Path.ComputeLength();
  m_nIndex = 1;
}

void CRouteMover::SetPath(const CWorldPath& path) {
  // Counts even when the path is then ignored.
  ++m_dwGeneration;
  const std::vector<Vec>& add = path.m_Points;
  if ((IsSamePos2D(path.m_Start, path.m_Goal) && add.size() < 3) || add.size() < 2) return;
  // A route changed during a walk keeps adding to the same distance.
  if (!IsMoving()) m_fDistance = 0.0f;
  std::vector<Vec>& points = m_Path.m_Points;
  if (points.empty()) {
    m_Path = path;
    m_nIndex = 1;
    SetUpSegment();
    m_byStopping = 0;
    return;
  }
  const auto index = static_cast<size_t>(m_nIndex);
  if (index + 1 < points.size()) {
    // Searches from the current target on, so the segment being walked is never cut. With A B C D
    // at index 1 and a new path C E, the joined route is A B C E.
    const auto at = std::find_if(points.begin() + static_cast<std::ptrdiff_t>(index), points.end(),
                                 [&](const Vec& p) { return IsSamePos2D(p, path.m_Start); });
    if (at != points.end()) {
      // The new route replaces the rest from its start on; the current segment goes on.
      std::vector<Vec> joined(points.begin() + static_cast<std::ptrdiff_t>(index - 1), at);
      joined.insert(joined.end(), add.begin(), add.end());
      points = std::move(joined);
      m_nIndex = 1;
      m_Path.m_Goal = path.m_Goal;
      m_Path.ComputeLength();
      Compact();
      return;
    }
  }
  // The new path's first point is left out: A B followed by B C becomes A B C. The current target
  // stays as it is, so SetUpSegment is not needed.
  points.insert(points.end(), add.begin() + 1, add.end());
  m_Path.m_Goal = path.m_Goal;
  m_Path.ComputeLength();
  Compact();
  m_byStopping = 0;
}

void CRouteMover::Stop() {
  if (IsMoving()) {
    m_Target = m_Pos;
    GoIdle();
  }
  ++m_dwGeneration;
  m_fDistance = 0.0f;
  m_SpeedMarks.clear();
  m_byStopping = 0;
}

int32_t CRouteMover::StepFrame() {
  // A factor of zero, below zero or not-a-number still gives a small step, so a moving mover does
  // not stand still for good.
  const Vec step = m_fSpeed > 0.0f ? Scale(m_BaseVelocity, m_fSpeed) : Scale(m_BaseVelocity, 0.001f);
  return StepWith(step, true);
}

int32_t CRouteMover::StepBy(float fDistance) {
  // The distance is taken along the unit heading, without the vertical factor or the speed factor.
  // Passing false ends the chain StepFrame, StepWith, StepBy after one carry-on.
  return StepWith(Scale(m_Heading, fDistance), false);
}

int32_t CRouteMover::StepWith(const qvk::CNVec2& step, bool bCarryOn) {
  if (!IsMoving()) return 1;
  const Vec d = Sub(m_Target, m_Pos);
  const float dd = Dot(d, d), dLength = std::sqrt(dd);
  bool behind = dLength < 0.0001f;
  if (!behind) {
    // Rounding can push the product of two unit vectors just past 1, where acos gives
    // not-a-number.
    const float c = std::clamp(Dot(Scale(d, 1.0f / dLength), m_Heading), -1.0f, 1.0f);
    behind = std::acos(c) * 180.0f / kPi >= kBehindDegrees;
  }
  const float ss = Dot(step, step);
  // A mark counts from the next frame: this frame's step is already fixed.
  // It is reached within the square of the step's length; a step shorter
  // than 1 takes its length instead, or a slow mover could pass it for good.
  if (!m_SpeedMarks.empty()) {
    // Marks are taken in the order they were added, at most one a call; a mark not reached yet
    // holds back those behind it. A step of 3 reaches a mark within 9 units, a step of 0.5 within
    // 0.5.
    const t_SpeedMark& mark = m_SpeedMarks.front();
    if (Length(Sub(m_Pos, {mark.x, mark.y})) <= std::max(std::sqrt(ss), ss)) {
      m_fSpeed = mark.fSpeed;
      m_SpeedMarks.pop_front();
    }
  }
  // Compares squares. With the target 10 away and a step of 3, three frames leave 1 unit; in the
  // fourth, 1 is not above 9, so the point counts as reached.
  if (dd > ss && !behind) {
    m_Pos = Add(m_Pos, step);
    m_fDistance += std::sqrt(ss);
    return 0;
  }
  ++m_nIndex;
  m_fDistance += dLength;
  if (static_cast<size_t>(m_nIndex) >= m_Path.m_Points.size()) {
    m_Pos = m_Target;
    GoIdle();
    return 1;
  }
  SetUpSegment();
  // Moves on by the distance it had to cover to the point it reached.
  return bCarryOn && dLength > 0.001f ? StepBy(dLength) : 1;
}

bool CRouteMover::Advance(float fFrames) {
  if (!IsMoving()) return true;
  m_byStopping = 0;
  const int32_t n = TruncFrames(fFrames);
  // Fractions are not carried over to the next call: 0.9 frames move nothing.
  if (n < 1) return false;
  for (int32_t i = 0; i < n; ++i) {
    StepFrame();
    // The result of StepFrame cannot be used here, since it is also 1 at a point in the middle of
    // the path.
    if (!IsMoving()) return true;
  }
  return false;
}

// Keeps the open-ended loops below finite. Near x = 100000 floats lie about 0.0078 apart, so a
// step of 0.003 rounds back to the same position forever.
bool CRouteMover::AdvanceFrame() {
  const Vec before = m_Pos;
  const int32_t nIndex = m_nIndex;
  if (Advance(1.0f)) return false;
  // A step lost to rounding is lost in every later frame as well.
  return m_nIndex != nIndex || m_Pos.x != before.x || m_Pos.y != before.y;
}

// The radius is tested after a frame has run; before the first one only standing on the point
// itself counts.
bool CRouteMover::AdvanceUntilNear(const qvk::CNVec2& point, float fRadius) {
  if (!IsMoving()) return false;
  if (IsSamePos2D(m_Pos, point)) return true;
  for (;;) {
    if (!AdvanceFrame()) return false;
    if (Length(Sub(m_Pos, point)) <= fRadius) return true;
  }
}

void CRouteMover::PredictPos(qvk::CNVec2* pOut, int32_t nFrames, float* pDistance) const {
  // The copy's distance starts at 0, so the result covers just the predicted frames; a count of
  // zero or less gives the present position.
  CRouteMover copy(*this);
  copy.m_fDistance = 0.0f;
  if (copy.IsMoving())
    for (int32_t i = 0; i < nFrames; ++i)
      if (copy.Advance(1.0f)) break;
  *pOut = copy.m_Pos;
  if (pDistance) *pDistance = copy.m_fDistance;
}

int32_t CRouteMover::FramesUntilNear(const qvk::CNVec2& point, float fRadius, float* pDistance,
                                     float* pNearest, int32_t* pNearestFrame) const {
  // These two stay at FLT_MAX and -1 for an idle mover, which tells its -1 from that of a path
  // ending in the first frame.
  float nearest = FLT_MAX;
  int32_t nearestFrame = -1;
  const auto give = [&](int32_t result, float distance) {
    if (pDistance) *pDistance = distance;
    if (pNearest) *pNearest = nearest;
    if (pNearestFrame) *pNearestFrame = nearestFrame;
    return result;
  };
  if (!IsMoving()) return give(-1, 0.0f);
  CRouteMover copy(*this);
  copy.m_fDistance = 0.0f;
  for (int32_t frames = 0;; ++frames) {
    const float distance = Length(Sub(copy.m_Pos, point));
    if (distance < nearest) {
      nearest = distance;
      nearestFrame = frames;
    }
    if (distance <= fRadius) return give(frames, copy.m_fDistance);
    // A path that ends in the fifth frame fails here with frames at 4 and gives -5.
    if (!copy.AdvanceFrame()) return give(-(frames + 1), 0.0f);
  }
}

// Samples the straight line ahead in steps of one frame and looks for a lattice point to halt on.
// False means the current target should serve instead.
bool CRouteMover::FindStopPoint(POINT* pOut) const {
  const Vec h = Unit(m_BaseVelocity);
  Vec s = Scale(m_BaseVelocity, m_fSpeed);
  float sLength = Length(s);
  const float toTarget = Length(Sub(m_Target, m_Pos));
  int64_t n = 60;
  // Enough samples to reach the target, at least 60; the cap of 1e9 keeps the cast in range.
  if (sLength > 0.0001f)
    n = std::max<int64_t>(60, static_cast<int64_t>(std::min(toTarget / sLength + 1.0f, 1e9f)));
  // Trades precision for reach: 400 samples become 201, then 101, with steps four times as long,
  // and are then cut to 100.
  for (int k = 0; k < 2 && n > 100; ++k) {
    s = Scale(s, 2.0f);
    sLength *= 2.0f;
    n = n / 2 + 1;
  }
  n = std::min<int64_t>(n, 100);
  const POINT under = m_pMap ? m_pMap->WorldToLattice(m_Pos) : POINT{};
  float best = FLT_MAX;
  POINT bestPoint{};
  for (int64_t i = 0; i < n; ++i) {
    const Vec p = Add(m_Pos, Scale(s, static_cast<float>(i)));
    if (Length(Sub(p, m_Target)) <= sLength + 1.0f) return false;
    // The first seven samples are too close to halt at, but they still take part in the target
    // test above.
    if (i < 7 || !m_pMap) continue;
    const POINT l = m_pMap->WorldToLattice(p);
    const Vec w = m_pMap->LatticeToWorld(l);
    if (std::fabs(p.x - w.x) < 1.0f && std::fabs(p.y - w.y) < 1.0f) {
      *pOut = l;
      return true;
    }
    // A point off the line must be on the lattice, free, not the one under the mover, in clear
    // line and within 45 degrees of the heading.
    if (!m_pMap->IsLatticePoint(l.x, l.y) || m_pMap->IsBlocked(l.x, l.y) || IntPointEqual(l, under) ||
        !m_pMap->IsLineClear(p, w) || Dot(Unit(Sub(w, p)), h) < kCos45)
      continue;
    const Vec off = Sub(w, p);
    // Squared offsets shrink while the line nears a lattice point. With 9, 4, 6 the third sample
    // is no better, so the point of the second is taken.
    if (Dot(off, off) >= best) {
      *pOut = bestPoint;
      return true;
    }
    best = Dot(off, off);
    bestPoint = l;
  }
  return false;
}

void CRouteMover::Step(qvk::CNVec2* pOut) {
  ++m_dwGeneration;
  if (!IsMoving()) {
    *pOut = m_Pos;
    return;
  }
  std::vector<Vec>& points = m_Path.m_Points;
  const size_t index = std::min(static_cast<size_t>(m_nIndex), points.size() - 1);
  POINT stop;
  if (!FindStopPoint(&stop)) {
    // Finishes the current segment and halts.
    points.resize(index + 1);
    m_Path.m_Start = m_Pos;
    m_Path.m_Goal = m_Target;
    m_Path.ComputeLength();
  } else {
    // Heads straight from where it stands to the stop point.
    const Vec goal = m_pMap->LatticeToWorld(stop);
    // With A B C D at index 2 this leaves A B, position, goal and index 3; Compact then cuts it to
    // position, goal and index 1. SetUpSegment must follow Compact, which changes the index.
    points.resize(index);
    points.push_back(m_Pos);
    points.push_back(goal);
    m_Path.m_Start = m_Pos;
    m_Path.m_Goal = goal;
    m_Path.ComputeLength();
    m_nIndex = static_cast<int32_t>(index) + 1;
    Compact();
    SetUpSegment();
  }
  // Holds until the next Advance of a moving mover clears it.
  m_byStopping = 1;
  *pOut = IsMoving() ? m_Path.m_Goal : m_Pos;
}
