/*
 * Finds actors by area in two trees that share the same bounds and depth. A query fills a t_Query,
 * Walk passes it through the trees its mask selects, and Visit makes the exact test on each link
 * and collects the actor. The nearest-first queries then sort and cut the result. Until Build has
 * succeeded, inserts are refused and queries find nothing.
 */
#include "CActorQuadTree.h"

#include "CActorCl.h"

#include <algorithm>
#include <cmath>

namespace {

// The point is a parameter, not read from the actor, so that Move can test a place the actor has
// not reached yet.
void SquareOf(const CActorCl& actor, const qvk::CNVec2& pt, qvk::CNVec2* pMin, qvk::CNVec2* pMax) {
  const float r = actor.GetHitRadius();
  *pMin = {pt.x - r, pt.y - r};
  *pMax = {pt.x + r, pt.y + r};
}

}  // namespace

// One walk: the area as a rectangle or a circle and what passes it.
struct CActorQuadTree::t_Query {
  uint32_t m_dwMask = 0;
  bool m_bCircle = false;
  qvk::CNVec2 m_Min;
  qvk::CNVec2 m_Max;
  qvk::CNVec2 m_Point;  // distances are measured from it
  float m_fRadius = 0.0f;
  // A query sets one of these two; Visit uses m_pRanked without a check when m_pActors is null.
  std::vector<CActorCl*>* m_pActors = nullptr;
  Ranked* m_pRanked = nullptr;
};

bool CActorQuadTree::Build(const qvk::CNVec2& minPt, const qvk::CNVec2& maxPt, float fMargin) {
  m_Min = {std::ceil(minPt.x) - fMargin, std::ceil(minPt.y) - fMargin};
  m_Max = {std::ceil(maxPt.x) + fMargin, std::ceil(maxPt.y) + fMargin};
  const float fExtent = std::max(m_Max.x - m_Min.x, m_Max.y - m_Min.y);
  // With sides of 4000 and a margin of 300 the extent is 4600, and halving gives 2300, 1150, 575
  // and 287.5, so the depth is 4. kMaxDepth stops the halving on larger floors, where cells stay
  // wider than the margin.
  m_nDepth = 0;
  if (fExtent > fMargin) {
    m_nDepth = 1;
    while (m_nDepth < kMaxDepth && fExtent / static_cast<float>(1 << m_nDepth) > fMargin) ++m_nDepth;
  }
  for (CQuadTreeNode& root : m_aRoots) {
    root.Clear();
    if (!root.Build(nullptr, m_Min, m_Max, 0, static_cast<uint32_t>(m_nDepth))) return false;
  }
  m_bBuilt = true;
  return true;
}

int32_t CActorQuadTree::Insert(int nSet, CActorCl* pActor) {
  if (!m_bBuilt || pActor == nullptr || nSet < 0 || nSet > 1) return -1;
  CQuadCellLink* pLink = pActor->GetQuadLink();
  if (pLink == nullptr || pLink->IsLinked()) return -1;
  qvk::CNVec2 boxMin, boxMax;
  const qvk::CNVec2 pt = pActor->GetWorldPos();
  SquareOf(*pActor, pt, &boxMin, &boxMax);
  CQuadTreeNode& root = m_aRoots[nSet];
  // A link the tree does not take is put on the root node itself, so the actor is not left out.
  if (!root.Insert(pLink, pt, boxMin, boxMax)) root.Link(pLink);
  return 0;
}

// This only asks and relinks nothing. The caller has to act on -1, which also comes back for an
// actor that is not linked.
int32_t CActorQuadTree::Move(CActorCl* pActor, const qvk::CNVec2& newPt) const {
  if (!m_bBuilt || pActor == nullptr) return -1;
  const CQuadCellLink* pLink = pActor->GetQuadLink();
  if (pLink == nullptr || !pLink->IsLinked() || pLink->m_pNode == nullptr) return -1;
  qvk::CNVec2 boxMin, boxMax;
  SquareOf(*pActor, newPt, &boxMin, &boxMax);
  return pLink->m_pNode->NeedsMove(newPt, boxMin, boxMax) ? -1 : 0;
}

// Returns true whether or not the actor passes; a rejected actor is just not collected.
bool CActorQuadTree::Visit(CQuadCellLink* pItem, void* pContext, uintptr_t, const qvk::CNVec2&,
                           const qvk::CNVec2&) {
  const t_Query& q = *static_cast<const t_Query*>(pContext);
  CActorCl* pActor = pItem->m_pActor;
  const qvk::CNVec2 pt = pActor->GetWorldPos();
  // Without MASK_SQUARE the actor counts as a point. For a circle of radius 100, an actor with hit
  // radius 20 at distance 115 passes only with the mask.
  const float r = (q.m_dwMask & MASK_SQUARE) != 0 ? pActor->GetHitRadius() : 0.0f;
  const float dx = pt.x - q.m_Point.x, dy = pt.y - q.m_Point.y;
  if (q.m_bCircle) {
    if (std::sqrt(dx * dx + dy * dy) > q.m_fRadius + r) return true;
  } else if ((q.m_dwMask & MASK_SQUARE) != 0) {
    if (pt.x + r < q.m_Min.x || pt.x - r >= q.m_Max.x || pt.y + r < q.m_Min.y || pt.y - r >= q.m_Max.y)
      return true;
  } else if (!(q.m_Min.x <= pt.x && pt.x < q.m_Max.x && q.m_Min.y <= pt.y && pt.y < q.m_Max.y)) {
    // The upper edges are exclusive, so a point on the border of two adjoining rectangles belongs
    // to just one of them.
    return true;
  }
  // The ranked value is the distance for a circle but its square for a rectangle: an offset of 3
  // and 4 gives 5 or 25. The order is the same, but the values must not be mixed or compared with
  // a length unawares.
  if (q.m_pActors != nullptr)
    q.m_pActors->push_back(pActor);
  else if (q.m_bCircle)
    q.m_pRanked->emplace_back(pActor, std::sqrt(dx * dx + dy * dy));
  else
    q.m_pRanked->emplace_back(pActor, dx * dx + dy * dy);
  return true;
}

void CActorQuadTree::Walk(t_Query& query) {
  if (!m_bBuilt) return;
  // Set 0 goes first, and as the later sort is stable, its actors stay ahead of set 1's at equal
  // distance.
  for (int nSet = 0; nSet < 2; ++nSet)
    if ((query.m_dwMask & (nSet == 0 ? MASK_SET0 : MASK_SET1)) != 0)
      m_aRoots[nSet].Query(0, query.m_Min, query.m_Max, Visit, &query);
}

void CActorQuadTree::SortAndCut(Ranked& out, int32_t nMax) {
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  // An nMax of zero or less keeps everything.
  if (nMax > 0 && out.size() > static_cast<size_t>(nMax)) out.resize(static_cast<size_t>(nMax));
}

int32_t CActorQuadTree::QueryRect(uint32_t dwMask, const qvk::CNVec2& point, const qvk::CNVec2& rcMin,
                                  const qvk::CNVec2& rcMax, std::vector<CActorCl*>& out) {
  t_Query q;
  q.m_dwMask = dwMask;
  q.m_Min = rcMin;
  q.m_Max = rcMax;
  q.m_Point = point;
  q.m_pActors = &out;
  // This query appends to out and returns only the number added, while the two ranked queries
  // clear their output first.
  const size_t uBefore = out.size();
  Walk(q);
  return static_cast<int32_t>(out.size() - uBefore);
}

int32_t CActorQuadTree::QueryRectNearest(uint32_t dwMask, const qvk::CNVec2& point, const qvk::CNVec2& rcMin,
                                         const qvk::CNVec2& rcMax, Ranked& out, int32_t nMax) {
  t_Query q;
  q.m_dwMask = dwMask;
  q.m_Min = rcMin;
  q.m_Max = rcMax;
  q.m_Point = point;
  q.m_pRanked = &out;
  out.clear();
  Walk(q);
  SortAndCut(out, nMax);
  return static_cast<int32_t>(out.size());
}

int32_t CActorQuadTree::QueryCircleNearest(uint32_t dwMask, const qvk::CNVec2& centre, float fRadius,
                                           Ranked& out, int32_t nMax) {
  t_Query q;
  q.m_dwMask = dwMask;
  q.m_bCircle = true;
  // The box only guides the tree walk, one unit wider than the circle so that points on the rim
  // lie inside it; Visit decides by distance alone.
  q.m_Min = {centre.x - (fRadius + 1.0f), centre.y - (fRadius + 1.0f)};
  q.m_Max = {centre.x + (fRadius + 1.0f), centre.y + (fRadius + 1.0f)};
  q.m_Point = centre;
  q.m_fRadius = fRadius;
  q.m_pRanked = &out;
  out.clear();
  Walk(q);
  SortAndCut(out, nMax);
  return static_cast<int32_t>(out.size());
}
