/*
 * Tests the own actor's lattice point against the area around a gate, which is a single point for
 * size class 1 and a diamond-like shape for larger ones. An actor that is being carried is never
 * inside.
 */
#include "CActorAccessorCl_HitActionOwnPC.h"

#include "CActorCl.h"
#include "CActorExtParamCl.h"
#include "CFieldMapData.h"
#include "CNpcGateParamCl.h"
#include "CRouteMover.h"

#include <algorithm>
#include <cstdlib>

int32_t CActorAccessorCl_HitActionOwnPC::Update(CActorCl* pActor, void* pArg) {
  auto* pGateActor = static_cast<CActorCl*>(pArg);
  if (pActor == nullptr || pActor->m_byOwn == 0 || pGateActor == nullptr) return -1;
  const auto* pGate = CActorExtParamCl::As<CNpcGateParamCl>(pGateActor->GetExtParam());
  if (pGateActor->m_dwKind != CActorCl::KIND_NPC || pGate == nullptr || pActor->GetCarryRole() == 2) return 0;
  // The lattice point the own actor stands on now, moving or not.
  const CFieldMapData* pMap = pActor->GetFieldMap();
  const POINT p = pMap != nullptr && pActor->GetMover() != nullptr
                      ? pMap->WorldToLattice(pActor->GetMover()->GetPos())
                      : POINT{pActor->m_nCellX, pActor->m_nCellY};
  const int64_t gx = pGateActor->m_nCellX, gy = pGateActor->m_nCellY;
  if (pGate->m_nSizeClass == 1) return p.x == gx && p.y == gy ? 1 : 0;
  const int64_t n = static_cast<int64_t>(pGate->m_nSizeClass) - 1;
  // Size class 0 gives n = -1 and therefore no area.
  if (n < 0 || n >= (int64_t{1} << 30)) return 0;
  // Only points whose x and y are both even or both odd can be inside.
  if (p.y < gy - n || p.y > gy + n || ((p.x ^ p.y) & 1) != 0) return 0;
  const int64_t i = p.y - (gy - n);
  // The half width grows by one per row up to the gate's row and then shrinks. Size class 3 gives
  // n = 2, rows gy - 2 to gy + 2 and half widths 1, 2, 3, 2, 1.
  const int64_t w = 1 + std::min(i, 2 * n - i);
  return p.x >= gx - w && p.x <= gx + w ? 1 : 0;
}
