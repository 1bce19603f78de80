/*
 * Turns an actor's movement over the ground into effect and sound requests. Each update measures
 * the time since the last one, drops out for actors that are down, carried in role 2 or still, and
 * runs two countdowns: one for footprints and water effects, one for ripples. Actors that pass
 * these checks also ask for their step sound on each update, because a slot lapses without a fresh
 * request.
 */
#include "CCharaFieldEffectWorkCl.h"

#include "CActorCl.h"
#include "CCharaFieldEffectCl.h"
#include "CFieldLayer.h"
#include "CFieldMapData.h"
#include "CGameContextCl.h"

#include <win32.h>

namespace {

constexpr uint32_t kNoFieldEffects = 0x40000000;
constexpr size_t kTrailKept = 2;

}  // namespace

bool CCharaFieldEffectWorkCl::Init(CActorCl* pActor) {
  m_pActor = pActor;
  m_dwLast = timeGetTime();
  return true;
}

void CCharaFieldEffectWorkCl::Update() {
  CGameContextCl* pContext = GetGameContext();
  Update(pContext != nullptr ? pContext->m_pCharaFieldEffect : nullptr);
}

// The timers start at 0, so the first moving frame fires. With 100 ms frames, 230 goes to 130,
// then 30, then fires and restarts at 230 without carrying over the excess.
bool CCharaFieldEffectWorkCl::Tick(uint32_t& dwTimer, uint32_t dwElapsed) {
  if (dwTimer > dwElapsed) {
    dwTimer -= dwElapsed;
    return false;
  }
  dwTimer = kTickMs;
  return true;
}

void CCharaFieldEffectWorkCl::Update(CCharaFieldEffectCl* pEffects) {
  if (m_pActor == nullptr || pEffects == nullptr) return;
  const uint32_t dwNow = timeGetTime();
  const uint32_t dwElapsed = dwNow - m_dwLast;
  // Stored before the early returns, so time spent standing or down is not charged to the timers
  // later.
  m_dwLast = dwNow;
  if ((m_pActor->m_dwStateWord & kNoFieldEffects) != 0 || m_pActor->IsDown() || m_pActor->GetCarryRole() == 2)
    return;
  const bool bMoving = m_pActor->IsMoving();
  // The frame in which the actor stops is still handled once.
  if (!bMoving && !m_bWasMoving) return;
  m_bWasMoving = bMoving;
  if (m_pActor->m_dwKind == CActorCl::KIND_NPC && !m_pActor->IsPartyNpc()) {
    if (Tick(m_dwFootTimer, dwElapsed)) {
      if (m_pActor->m_Trail1.size() > kTrailKept) m_pActor->m_Trail1.pop_back();
      ++m_dwStep;
    }
  } else {
    AddGroundEffects(*pEffects, dwElapsed);
  }
  pEffects->RequestStepSound(m_pActor);
}

void CCharaFieldEffectWorkCl::AddGroundEffects(CCharaFieldEffectCl& effects, uint32_t dwElapsed) {
  const CFieldMapData* pMap = m_pActor->GetFieldMap();
  const POINT cell = pMap != nullptr ? pMap->WorldToCell(m_pActor->GetWorldPos()) : POINT{-1, -1};
  const uint32_t dwArea = pMap != nullptr ? pMap->GetCellArea(cell.x, cell.y) : 0;
  const bool bOwn = m_pActor->m_byOwn != 0;
  const float x = m_pActor->m_fWorldX;
  const float y = m_pActor->m_fWorldY;
  if (Tick(m_dwFootTimer, dwElapsed)) {
    if ((dwArea & kAreaSand) != 0)
      effects.AddFootprint(x, y, false, m_pActor->GetDir(), m_dwStep, bOwn);
    else if ((dwArea & kAreaSnow) != 0)
      effects.AddFootprint(x, y, true, m_pActor->GetDir(), m_dwStep, bOwn);
    const CFieldLayer* pGrid = CCharaFieldEffectCl::FindEffectGrid(m_pActor);
    if (pGrid != nullptr && m_pActor->m_nSpeedMode == kSpeedRun) {
      const int32_t nGround = pGrid->GetCell(cell.x, cell.y);
      if (nGround >= 0) effects.AddWaterEffect(x, y, nGround, bOwn);
    }
    // Raised after the footprint is added, on bare ground too, so that successive prints change
    // sides.
    ++m_dwStep;
  }
  // Tick stands first so the ripple timer also runs on dry ground.
  if (Tick(m_dwRippleTimer, dwElapsed) && (dwArea & kAreaWater) != 0) effects.AddRipple(x, y, bOwn);
}
