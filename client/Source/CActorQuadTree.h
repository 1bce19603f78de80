// The floor's index of actors: two region quad trees over the floor's world
// extent (set 0 player characters, set 1 everything else) in which each
// actor is linked by the square of its hit radius around its world point,
// and the area queries the field's drawing, picking, targeting and refresh
// requests use. Main thread only.
#pragma once

#include "CQuadTreeNode.h"

#include <Sys_CNVec.h>

#include <cstdint>
#include <utility>
#include <vector>

class CActorCl;

class CActorQuadTree {
 public:
  enum : uint32_t { MASK_SET0 = 0x100, MASK_SET1 = 0x200, MASK_SQUARE = 0x8000 };
  static constexpr int kMaxDepth = 7;

  using Ranked = std::vector<std::pair<CActorCl*, float>>;

  CActorQuadTree() = default;
  CActorQuadTree(const CActorQuadTree&) = delete;
  CActorQuadTree& operator=(const CActorQuadTree&) = delete;

  // Bounds from the ceilings of the corners grown by the margin; the depth
  // halves the larger side until a cell is at most the margin across.
  bool Build(const qvk::CNVec2& minPt, const qvk::CNVec2& maxPt, float fMargin);
  // 0, or -1 when not built, no actor, a bad set or an already linked link.
  int32_t Insert(int nSet, CActorCl* pActor);
  // 0 when the actor's link may stay in its cell at the new point, else -1.
  int32_t Move(CActorCl* pActor, const qvk::CNVec2& newPt) const;

  int32_t QueryRect(uint32_t dwMask, const qvk::CNVec2& point, const qvk::CNVec2& rcMin,
                    const qvk::CNVec2& rcMax, std::vector<CActorCl*>& out);
  int32_t QueryRectNearest(uint32_t dwMask, const qvk::CNVec2& point, const qvk::CNVec2& rcMin,
                           const qvk::CNVec2& rcMax, Ranked& out, int32_t nMax);
  int32_t QueryCircleNearest(uint32_t dwMask, const qvk::CNVec2& centre, float fRadius, Ranked& out,
                             int32_t nMax);

  bool IsBuilt() const { return m_bBuilt; }
  int32_t GetDepth() const { return m_nDepth; }
  const qvk::CNVec2& GetMin() const { return m_Min; }
  const qvk::CNVec2& GetMax() const { return m_Max; }

 private:
  struct t_Query;
  static bool Visit(CQuadCellLink* pItem, void* pContext, uintptr_t uUser, const qvk::CNVec2& boxMin,
                    const qvk::CNVec2& boxMax);
  void Walk(t_Query& query);
  static void SortAndCut(Ranked& out, int32_t nMax);

  CQuadTreeNode m_aRoots[2];
  qvk::CNVec2 m_Min;
  qvk::CNVec2 m_Max;
  int32_t m_nDepth = 0;
  bool m_bBuilt = false;
};
