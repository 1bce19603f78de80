// The step sounds of CCharaFieldEffectCl: moving actors ask every frame,
// the slots play once a frame after all actors have asked.
#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CCharaFieldEffectCl.h"
#include "CFieldLayer.h"
#include "CFieldMapData.h"
#include "CGameContextCl.h"
#include "CGameSoundCl.h"

#include <Dx8_CNSeManager2.h>

#include <cmath>

namespace {

constexpr int32_t M = CCharaFieldEffectCl::kStepLoop;
constexpr int32_t kGroundKey = 1;
constexpr int32_t kCarryIntervalMs = 650;
constexpr uint32_t kNoFieldEffects = 0x40000000;

constexpr t_StepSoundRow Walk(int32_t nKey, int32_t nSound) { return {nKey, nSound, 0, {0, 400, 230, 230, 400}}; }
// The interval M ends up in the slot's timer, where UpdateStepSounds does not count it down, so
// the slot is handled on each update and its sound can follow the actor.
constexpr t_StepSoundRow Loop(int32_t nKey, int32_t nSound) { return {nKey, nSound, 1, {0, M, M, M, M}}; }

// The -1 in the ground row is a placeholder: SoundSlot takes the sound from the grid and only the
// intervals and looping flag from this row. Looks 1212 and 1225 have no row, in step with kind 0
// in GetStepSoundKind.
constexpr t_StepSoundRow kStepRows[] = {
    {kGroundKey, -1, 0, {0, 400, 230, 400, 400}},
    Walk(1200, 105), Walk(1201, 94),  Loop(1202, 306), Walk(1203, 135), Walk(1204, 230), Walk(1205, 192),
    Walk(1206, 230), Walk(1207, 230), Walk(1208, 105), Walk(1209, 230), Walk(1210, 209), Walk(1211, 192),
    Walk(1213, 105), Walk(1214, 225), Walk(1215, 105), Walk(1216, 209), Walk(1217, 192), Walk(1218, 91),
    Loop(1219, 311), Loop(1220, 312), Walk(1221, 83),  Loop(1222, 305), Loop(1223, 305), Loop(1224, 307)};

// Indexed by grid value minus one, and not in rising order: value 5 gives 303, value 6 gives 300.
constexpr int32_t kGroundSounds[10] = {296, 297, 298, 299, 303, 300, 301, 302, 304, 308};

int32_t IntervalOf(const t_StepSoundRow& row, int32_t nSpeedMode) {
  switch (nSpeedMode) {
    case 0:
    case 4:
      return row.anInterval[0];
    case 1:
    case 5:
      return row.anInterval[1];
    case 2:
      return row.anInterval[2];
    case 3:
      return row.anInterval[3];
    default:
      return row.anInterval[4];
  }
}

CActorManagerCl* ActorManager() {
  CGameContextCl* pContext = GetGameContext();
  return pContext != nullptr ? pContext->m_pActorManager : nullptr;
}

}  // namespace

CCharaFieldEffectCl::CCharaFieldEffectCl() : m_Slots(kSlotCount) {
  for (const t_StepSoundRow& row : kStepRows) m_StepTable[row.nKey] = row;
}

// Looks outside 1200 to 1225 sound by the ground. A look that returns 2 needs a row in kStepRows,
// or SoundSlot finds no sound and frees the slot.
int32_t CCharaFieldEffectCl::GetStepSoundKind(const CActorCl* pActor) {
  const uint32_t dwLook = pActor->GetStatus().m_dwLookId;
  if (dwLook < 1200 || dwLook > 1225) return 1;
  return dwLook == 1212 || dwLook == 1225 ? 0 : 2;
}

int32_t CCharaFieldEffectCl::GroundSoundId(int32_t nValue) {
  return nValue >= 1 && nValue <= 10 ? kGroundSounds[nValue - 1] : -1;
}

const CFieldLayer* CCharaFieldEffectCl::FindEffectGrid(const CActorCl* pActor) {
  const CFieldMapData* pMap = pActor != nullptr ? pActor->GetFieldMap() : nullptr;
  return pMap != nullptr ? pMap->FindGrid(kFieldEffectGridId) : nullptr;
}

// Only a looping sound is cut off; a single step plays to its end. The zero id frees the slot, and
// the zero timer lets its next user sound at once.
void CCharaFieldEffectCl::StopStepSound(t_StepSoundSlot& slot) {
  const CGameSoundCl* pSound = GetGameSound();
  qvk::CNSeManager2* pSe = pSound != nullptr ? pSound->GetSeManager() : nullptr;
  if (pSe != nullptr && slot.dwHandle != 0 && slot.nLooping != 0) pSe->Stop(slot.dwHandle);
  slot.qwActorId = 0;
  slot.dwHandle = 0;
  slot.nTimer = 0;
}

void CCharaFieldEffectCl::RequestStepSound(const CActorCl* pActor) {
  const CGameSoundCl* pSound = GetGameSound();
  if (pActor == nullptr || pSound == nullptr || !pSound->IsSeEnabled()) return;
  // The own actor claims slot 0 on each request but leaves the timer alone, so the step rhythm
  // carries on. It does not count towards the three requests allowed to others.
  if (pActor->m_byOwn != 0) {
    m_Slots[0].qwActorId = pActor->m_qwUid;
    m_Slots[0].nKind = 1;
    m_Slots[0].dwStamp = m_dwFrame;
    return;
  }
  if (m_nRequests >= 3) return;
  const CActorManagerCl* pManager = ActorManager();
  const CActorCl* pOwn = pManager != nullptr ? pManager->GetOwnActor() : nullptr;
  if (pOwn == nullptr) return;
  const float fDistance = std::hypot(pActor->m_fWorldX - pOwn->m_fWorldX, pActor->m_fWorldY - pOwn->m_fWorldY);
  const int32_t nKind = GetStepSoundKind(pActor);
  if (nKind == 0 || (nKind == 1 && FindEffectGrid(pActor) == nullptr)) return;
  RequestOtherSlot(pActor, nKind, fDistance);
}

// A slot held by a different actor is passed over, so a fourth actor in range gets none until one
// is freed. The limit itself is out of range: 419 refreshes or takes a slot, 420 stops the actor's
// sound.
void CCharaFieldEffectCl::RequestOtherSlot(const CActorCl* pActor, int32_t nKind, float fDistance) {
  const bool bNear = fDistance < kStepRange;
  for (int32_t i = 1; i < kSlotCount; ++i) {
    t_StepSoundSlot& slot = m_Slots[i];
    if (slot.qwActorId == pActor->m_qwUid) {
      if (bNear) {
        slot.dwStamp = m_dwFrame;
        ++m_nRequests;
        return;
      }
      StopStepSound(slot);
      slot.dwStamp = 0;
      slot.nKind = 0;
    } else if (slot.qwActorId == 0 && bNear) {
      slot.qwActorId = pActor->m_qwUid;
      slot.nKind = nKind;
      slot.dwStamp = m_dwFrame;
      // Zero makes the first step sound in the coming update instead of one interval later.
      slot.nTimer = 0;
      ++m_nRequests;
      return;
    }
  }
}

void CCharaFieldEffectCl::UpdateStepSounds(int32_t nElapsed) {
  const CActorManagerCl* pManager = ActorManager();
  const CActorCl* pOwn = pManager != nullptr ? pManager->GetOwnActor() : nullptr;
  const CFieldLayer* pGrid = FindEffectGrid(pOwn);
  const CGameSoundCl* pSound = GetGameSound();
  qvk::CNSeManager2* pSe = pSound != nullptr ? pSound->GetSeManager() : nullptr;
  for (t_StepSoundSlot& slot : m_Slots) {
    if (slot.qwActorId == 0) continue;
    const CActorCl* pActor = pManager != nullptr ? pManager->Find(slot.qwActorId) : nullptr;
    // An actor that did not ask in this frame loses its slot here. The requests and this call must
    // therefore see the same m_dwFrame; a change in between would silence every slot.
    if (slot.dwStamp != m_dwFrame || pActor == nullptr) {
      StopStepSound(slot);
      continue;
    }
    if ((pActor->m_dwStateWord & kNoFieldEffects) != 0) continue;
    // At 16 ms a call, an interval of 400 reaches 0 on the 25th call and sounds. One of 230 gets
    // to -10 on the 15th, and the overshoot is dropped when the timer restarts.
    if (slot.nTimer != kStepLoop) slot.nTimer -= nElapsed;
    if (slot.nTimer < 1 || slot.nTimer == kStepLoop) SoundSlot(slot, *pActor, pOwn, pGrid, pSe);
  }
  m_nRequests = 0;
}

void CCharaFieldEffectCl::SoundSlot(t_StepSoundSlot& slot, const CActorCl& actor, const CActorCl* pOwn,
                                    const CFieldLayer* pGrid, qvk::CNSeManager2* pSe) {
  int32_t nSoundId = -1;
  int32_t nLooping = 0;
  int32_t nInterval = 0;
  if (slot.nKind == 1) {
    // Motions 17 and 19 of the own actor silence the ground slots of the others as well. The grid
    // is the own actor's too, so without an own actor these slots are freed.
    if (pGrid == nullptr || (pOwn != nullptr && (pOwn->m_nMotion == 17 || pOwn->m_nMotion == 19))) {
      StopStepSound(slot);
      return;
    }
    const CFieldMapData* pMap = actor.GetFieldMap();
    const POINT cell = pMap != nullptr ? pMap->WorldToCell(actor.GetWorldPos()) : POINT{-1, -1};
    nSoundId = GroundSoundId(pGrid->GetCell(cell.x, cell.y));
    const t_StepSoundRow& row = m_StepTable.at(kGroundKey);
    nLooping = row.nLooping;
    // Carry role 1 steps every 650 ms whatever the speed mode.
    nInterval = actor.GetCarryRole() == 1 ? kCarryIntervalMs : IntervalOf(row, actor.m_nSpeedMode);
  } else if (const auto found = m_StepTable.find(static_cast<int32_t>(actor.GetStatus().m_dwLookId));
             found != m_StepTable.end()) {
    nSoundId = found->second.nSoundId;
    nLooping = found->second.nLooping;
    nInterval = IntervalOf(found->second, actor.m_nSpeedMode);
  }
  const qvk::CNVec3 pos(actor.m_fWorldX, actor.m_fWorldY, 0.0f);
  // A loop that already plays is only moved along; going on to Play would start another on top of
  // it.
  if (nLooping != 0 && slot.dwHandle != 0 && pSe != nullptr) {
    pSe->SetPosition(slot.dwHandle, pos);
    pSe->SetVolume(slot.dwHandle, 10.0f);
    return;
  }
  // Interval 0 comes from speed modes 0 and 4, so an actor in them makes no new step sound.
  if (nSoundId < 0 || nInterval == 0 || pSe == nullptr) {
    StopStepSound(slot);
    return;
  }
  slot.dwHandle = pSe->Play(0, nSoundId, &pos, 10.0f, 0);
  slot.nLooping = nLooping;
  slot.nTimer = nInterval;
  // Without a handle the slot is given back, so the actor's next request can try again.
  if (slot.dwHandle == 0) StopStepSound(slot);
}
