/*
 * Keeps linked items sorted by place so that a box query can skip whole areas. Build makes the
 * full tree up front, and Insert sends an item down until no quadrant takes it. Link and Unlink
 * change a node's list and have UpdateEmpty carry the empty flag up to the parents; Query relies
 * on that flag to pass over subtrees. Queries add to one shared set of counters, which
 * QuadQueryStatsBegin resets.
 */
#include "CQuadTreeNode.h"

#include <win32.h>

#include <new>

namespace {

t_QuadQueryStats g_QueryStats;

}  // namespace

const t_QuadQueryStats& GetQuadQueryStats() {
  return g_QueryStats;
}

void QuadQueryStatsBegin() {
  g_QueryStats.m_dwEnd = 0;
  g_QueryStats.m_dwNodesVisited = 0;
  g_QueryStats.m_dwItemsTested = 0;
  g_QueryStats.m_dwStart = timeGetTime();
}

void QuadQueryStatsEnd() {
  g_QueryStats.m_dwEnd = timeGetTime();
}

CQuadTreeNode::~CQuadTreeNode() {
  Clear();
}

bool CQuadTreeNode::Build(CQuadTreeNode* pParent, const qvk::CNVec2& topLeft, const qvk::CNVec2& bottomRight,
                          uint32_t uDepth, uint32_t uMaxDepth) {
  m_pParent = pParent;
  m_fLeft = topLeft.x;
  m_fTop = topLeft.y;
  m_fRight = bottomRight.x;
  m_fBottom = bottomRight.y;
  m_fCenterX = (m_fLeft + m_fRight) * 0.5f;
  m_fCenterY = (m_fTop + m_fBottom) * 0.5f;
  m_uDepth = uDepth;
  // The leaves lie one level below uMaxDepth: from depth 0 with a maximum of 2, levels 0 to 3 are
  // made, 1 + 4 + 16 + 64 = 85 nodes.
  if (uDepth > uMaxDepth) {
    m_bBuilt = true;
    return true;
  }
  const qvk::CNVec2 corners[4][2] = {{{m_fLeft, m_fTop}, {m_fCenterX, m_fCenterY}},
                                     {{m_fCenterX, m_fTop}, {m_fRight, m_fCenterY}},
                                     {{m_fLeft, m_fCenterY}, {m_fCenterX, m_fBottom}},
                                     {{m_fCenterX, m_fCenterY}, {m_fRight, m_fBottom}}};
  for (int k = 0; k < 4; ++k) {
    m_apChildren[k].reset(new (std::nothrow) CQuadTreeNode);
    if (!m_apChildren[k] ||
        !m_apChildren[k]->Build(this, corners[k][0], corners[k][1], uDepth + 1, uMaxDepth))
      return false;
  }
  // Set once all four children exist, so a node whose build failed is not descended into, where a
  // child may be null.
  m_bHasChildren = true;
  m_bBuilt = true;
  return true;
}

void CQuadTreeNode::Clear() {
  m_Items.UnlinkAll();
  for (auto& pChild : m_apChildren) pChild.reset();
  m_pParent = nullptr;
  m_bHasChildren = false;
  m_bEmpty = true;
  m_bBuilt = false;
}

void CQuadTreeNode::UpdateEmpty() {
  int nFilled = m_Items.IsEmpty() ? 0 : 1;
  if (m_bHasChildren)
    for (const auto& pChild : m_apChildren) nFilled += pChild->m_bEmpty ? 0 : 1;
  const bool bEmpty = nFilled == 0;
  // An unchanged flag ends the climb, since nothing changes for the parents either.
  if (bEmpty == m_bEmpty) return;
  m_bEmpty = bEmpty;
  if (m_pParent != nullptr) m_pParent->UpdateEmpty();
}

bool CQuadTreeNode::Link(CQuadCellLink* pItem) {
  if (pItem == nullptr || pItem->IsLinked()) return false;
  m_Items.Append(pItem);
  pItem->m_pNode = this;
  UpdateEmpty();
  return true;
}

bool CQuadTreeNode::Unlink(CQuadCellLink* pItem) {
  if (pItem == nullptr) return false;
  if (!pItem->IsLinked()) return true;
  // The item's own node counts, whichever node the call is made on. It is kept in a local because
  // its flag can be worked out only after the item has left the list.
  CQuadTreeNode* pNode = pItem->m_pNode;
  pItem->m_pNode = nullptr;
  pItem->Unlink();
  if (pNode != nullptr) pNode->UpdateEmpty();
  return true;
}

bool CQuadTreeNode::Contains(const qvk::CNVec2& point) const {
  // The left and top edges belong to the node, the right and bottom ones do not, so a point on a
  // shared border lies in one sibling only.
  return m_fLeft <= point.x && point.x < m_fRight && m_fTop <= point.y && point.y < m_fBottom;
}

bool CQuadTreeNode::HoldsBox(const qvk::CNVec2& boxMin, const qvk::CNVec2& boxMax) const {
  return boxMin.x >= m_fLeft && boxMax.x < m_fRight && boxMin.y >= m_fTop && boxMax.y < m_fBottom;
}

// With the centre at 50, a box from 40 to 50 fits neither side and gives -1, while one from 50 to
// 60 is on the right.
int CQuadTreeNode::QuadrantOf(const qvk::CNVec2& boxMin, const qvk::CNVec2& boxMax) const {
  const bool bLeft = boxMax.x < m_fCenterX;
  const bool bRight = boxMin.x >= m_fCenterX;
  const bool bTop = boxMax.y < m_fCenterY;
  const bool bBottom = boxMin.y >= m_fCenterY;
  if (bLeft && bTop) return 0;
  if (bLeft && bBottom) return 2;
  if (bRight && bTop) return 1;
  if (bRight && bBottom) return 3;
  return -1;
}

bool CQuadTreeNode::Insert(CQuadCellLink* pItem, const qvk::CNVec2& anchor, const qvk::CNVec2& boxMin,
                           const qvk::CNVec2& boxMax) {
  if (!Contains(anchor)) return false;
  const int nQuadrant = m_bHasChildren ? QuadrantOf(boxMin, boxMax) : -1;
  if (nQuadrant >= 0 && m_apChildren[nQuadrant]->Insert(pItem, anchor, boxMin, boxMax)) return true;
  // Also reached when the quadrant refused because the anchor lies outside it; the item then stays
  // at this level.
  if (!HoldsBox(boxMin, boxMax)) return false;
  Link(pItem);
  return true;
}

// Repeats the tests of Insert for the node that holds the item now, so a change to one must be
// made in the other.
bool CQuadTreeNode::NeedsMove(const qvk::CNVec2& anchor, const qvk::CNVec2& boxMin,
                              const qvk::CNVec2& boxMax) const {
  if (!Contains(anchor) || !HoldsBox(boxMin, boxMax)) return true;
  // Insert hands the item on to the quadrant that holds its box whenever that
  // quadrant takes it, at whatever depth below it ends up.
  const int nQuadrant = m_bHasChildren ? QuadrantOf(boxMin, boxMax) : -1;
  return nQuadrant >= 0 && m_apChildren[nQuadrant]->Contains(anchor) &&
         m_apChildren[nQuadrant]->HoldsBox(boxMin, boxMax);
}

bool CQuadTreeNode::Overlaps(const qvk::CNVec2& boxMin, const qvk::CNVec2& boxMax) const {
  return !(boxMax.x < m_fLeft || boxMin.x >= m_fRight || boxMax.y < m_fTop || boxMin.y >= m_fBottom);
}

bool CQuadTreeNode::Query(uintptr_t uUser, const qvk::CNVec2& boxMin, const qvk::CNVec2& boxMax,
                          QueryFunc pfnCallback, void* pContext) {
  ++g_QueryStats.m_dwNodesVisited;
  if (m_bEmpty || !Overlaps(boxMin, boxMax)) return true;
  if (m_bHasChildren)
    for (const auto& pChild : m_apChildren)
      if (pChild->Overlaps(boxMin, boxMax) && !pChild->Query(uUser, boxMin, boxMax, pfnCallback, pContext))
        return false;
  // Items of an overlapping node are handed over without a test of their own box; that is left to
  // the callback.
  for (CNLink* pLink = m_Items.GetFirst(); pLink != &m_Items.m_Sentinel;) {
    // Read before the call so that the callback may unlink the item it is given; it must not
    // unlink the following one.
    CNLink* pNext = pLink->m_pNext;
    ++g_QueryStats.m_dwItemsTested;
    if (!pfnCallback(static_cast<CQuadCellLink*>(pLink), pContext, uUser, boxMin, boxMax)) return false;
    pLink = pNext;
  }
  return true;
}
