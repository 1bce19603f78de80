/*
 * Collects regions while keeping one bounding rectangle for each of the kinds 1, 2 and 4, so that
 * HitTest can reject most points before it walks the list. A collection runs Reset, the Add calls
 * and then Finish, since mirrored rectangles keep negative sizes, which no point can hit, until
 * Finish normalises them.
 */
#include "CSprHitRegionList.h"

namespace {

int BoundsIndex(uint16_t nKind) {
  return nKind == 1 ? 0 : nKind == 2 ? 1 : nKind == 4 ? 2 : -1;
}

}  // namespace

t_RectF* CSprHitRegionList::Bounds(uint16_t nKind) {
  const int index = BoundsIndex(nKind);
  return index < 0 ? nullptr : &m_Bounds[index];
}

const t_RectF* CSprHitRegionList::GetBounds(uint16_t nKind) const {
  const int index = BoundsIndex(nKind);
  return index < 0 ? nullptr : &m_Bounds[index];
}

void CSprHitRegionList::Add(const CSprHitRegion& region) {
  m_Regions.push_back(region);
  if (t_RectF* bounds = Bounds(region.GetKind())) FloatRectUnion(*bounds, region.GetBounds(), bounds);
}

bool CSprHitRegionList::AddRect(uint16_t nKind, const t_RectF& rect) {
  Add(CSprHitRegion(nKind, rect));
  return true;
}

bool CSprHitRegionList::AddQuad(uint16_t nKind, const CSprHitRegion::t_Quad& quad) {
  Add(CSprHitRegion(nKind, quad));
  return true;
}

// The regions stay in the list with their kinds and the bounds are kept, but without a shape no
// region contains a point.
void CSprHitRegionList::FreeShapes() {
  for (CSprHitRegion& region : m_Regions) region.FreeShape();
}

void CSprHitRegionList::Reset() {
  m_Regions = {};
  for (t_RectF& bounds : m_Bounds) bounds = {};
  m_nHitValue = 0;
  m_nFacing = -1;
}

void CSprHitRegionList::Finish() {
  for (t_RectF& bounds : m_Bounds) FloatRectNormalize(&bounds);
  for (CSprHitRegion& region : m_Regions) region.MakeRect();
}

// The bounds only preselect. A point between two separate regions passes them and is still refused
// by the loop.
bool CSprHitRegionList::HitTest(uint32_t dwMask, float x, float y) const {
  const bool candidate = ((dwMask & 1) && CSprHitRegion::RectContains(m_Bounds[0], x, y)) ||
                         ((dwMask & 2) && CSprHitRegion::RectContains(m_Bounds[1], x, y));
  if ((dwMask & 4) ? !candidate && !CSprHitRegion::RectContains(m_Bounds[2], x, y) : !candidate) return false;
  for (const CSprHitRegion& region : m_Regions)
    if ((region.GetKind() & dwMask) && region.Contains(x, y)) return true;
  return false;
}
